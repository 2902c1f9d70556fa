/*
 * Converts a loaded weapon list in place by taking the reciprocal of each gun's rate; nothing here
 * marks a gun as done, so a second run over the same list would turn the rates back.
 */
#include "core/fire_rate_conversion.h"

#include <cmath>

namespace fieldops {

namespace {

const WeaponUpgradeSettings* AuthoredSettings(std::span<const std::shared_ptr<Weapon>> authored, std::int32_t slot) {
  for (const std::shared_ptr<Weapon>& weapon : authored) {
    if (weapon != nullptr && !weapon->isGrenade && weapon->weaponID == slot && weapon->weaponUpgradeSettings) {
      return &*weapon->weaponUpgradeSettings;
    }
  }
  return nullptr;
}

}  // namespace

void ConvertFireRatesToShotsPerSecond(std::vector<Weapon>& saved,
                                      std::span<const std::shared_ptr<Weapon>> authored) {
  for (Weapon& weapon : saved) {
    if (weapon.isGrenade || !weapon.weaponUpgradeSettings) continue;
    WeaponUpgradeSettings& values = *weapon.weaponUpgradeSettings;
    const float seconds = values.fireRate;
    // The negated test also catches NaN, which fails every comparison, and zero, which cannot be
    // inverted.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) continue;
    // In double, as the kit converts back, so the gun keeps exactly its seconds between shots.
    values.fireRate = static_cast<float>(1.0 / static_cast<double>(seconds));
    const WeaponUpgradeSettings* own = AuthoredSettings(authored, weapon.weaponID);
    // A saved 0.25 becomes 4 shots per second: an authored cap of 5 is taken with its steps, while
    // a cap of 3 is passed over and 4 becomes the cap.
    if (own != nullptr && own->maxFireRate >= values.fireRate) {
      values.maxFireRate = own->maxFireRate;
      values.fireRateRemainingUpgrades = own->fireRateRemainingUpgrades;
    } else {
      values.maxFireRate = values.fireRate;
      values.fireRateRemainingUpgrades = -1;
    }
  }
}

}  // namespace fieldops

/*
 * Copies the equipped weapon's catalogue values onto the kit's weapon once, at the start. Start
 * follows a chain from the game manager through the equipped record to the weapon in that slot,
 * and stops at the first missing link, leaving the kit's values alone. ApplyCatalogueValues then
 * does the rounding and unit conversion.
 */
#include "mission/set_gun_upgrades.h"

#include <cmath>

#include "core/codec/save_records.h"

#include "core/global_game_manager.h"
#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops {

void ApplyCatalogueValues(const WeaponUpgradeSettings& values, WeaponSettings& kit) {
  kit.damage = Mathf::RoundToInt(values.damage);
  kit.force = Mathf::RoundToInt(values.force);
  kit.range = values.range;
  // In double, so that a rate written as the reciprocal of the seconds gives those seconds back.
  if (values.fireRate > 0.0f && std::isfinite(values.fireRate)) {
    kit.secondsBetweenShots = static_cast<float>(1.0 / static_cast<double>(values.fireRate));
  }
}

void SetGunUpgrades::Start() {
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  const Weapon* equipped = game == nullptr ? nullptr : game->equippedWeapon.get();
  if (equipped == nullptr || equipped->isGrenade) return;
  // A reference set beforehand is kept, and the scene is searched only when it is empty.
  if (!playerWeaponComponent) playerWeaponComponent = Object::FindObjectOfType<PlayerWeapons>();
  PlayerWeapons* switcher = playerWeaponComponent.get();
  if (switcher == nullptr) return;
  currentWeaponBehaviour = switcher->WeaponBehaviorAt(equipped->weaponID);
  WeaponBehavior* weapon = currentWeaponBehaviour.get();
  if (weapon == nullptr) return;
  Debug::Log("WeaponToUpgrade: " + weapon->gameObject().name());
  // A record without upgrade values has nothing to apply.
  if (!equipped->weaponUpgradeSettings) return;
  ApplyCatalogueValues(*equipped->weaponUpgradeSettings, *weapon);
}

}  // namespace fieldops

/*
 * Fills the screen for one weapon in a single pass of SetWeapon, which leaves the display as it
 * was when the weapon, its upgrade settings or the profile is absent. A grenade pack takes a short
 * branch of its own and returns; a gun goes on to the stats, the widgets that depend on its lock,
 * the bars and at last the choice between upgrade and play. The bars spend a working copy of the
 * coins, so the profile's balance is only read here. WeaponSelectionManager calls this again after
 * its changes.
 */
#include "frontend/weapon_selection_ui_mm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "engine/debug.h"
#include "frontend/screen_helpers.h"
#include "frontend/weapon_selection_manager.h"

namespace fieldops {

namespace {

/// A bar's fill for value over maximum, as the image shows it (0..1; 0 for 0/0).
float BarFill(float value, float maximum) {
  const float ratio = value / maximum;
  // std::clamp would pass a NaN through. A positive value over 0 gives infinity instead, and so a
  // full bar.
  if (std::isnan(ratio)) return 0.0f;
  return std::clamp(ratio, 0.0f, 1.0f);
}

void SetFill(const Ref<Image>& image, float amount) {
  if (Image* i = image.get()) i->SetFillAmount(amount);
}

}  // namespace

void WeaponSelectionUIMM::SetWeapon(const std::shared_ptr<Weapon>& newWeapon) {
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (!newWeapon || profile == nullptr) {
    Debug::LogError("WeaponSelectionUIMM: no weapon to show, or no profile");
    return;
  }
  const Weapon& weapon = *newWeapon;
  if (!weapon.weaponUpgradeSettings) {
    Debug::LogError("WeaponSelectionUIMM: weapon '" + weapon.weaponName.value_or("") +
                    "' has no upgrade settings");
    return;
  }
  const WeaponUpgradeSettings& stats = *weapon.weaponUpgradeSettings;
  const int profileCoins = profile->GetCurrentCoins();

  coins = profileCoins;
  screen::SetText(weaponNameText, weapon.weaponName.value_or(""));
  screen::SetText(weaponDetailsText, weapon.weaponDetails.value_or(""));

  if (weapon.isGrenade) {
    screen::SetShown(upgradeWeaponButton, false);
    screen::SetShown(unlockByCoinsButton, false);
    screen::SetShown(statsPanel, false);
    screen::SetShown(addGrenadesText, true);
    screen::SetText(addGrenadesText, std::to_string(profile->GetCurrentGrenades()));
    screen::SetShown(weaponLockedImage, false);
    screen::SetShown(weaponEquippedImage, false);
    screen::SetShown(upgradePriceText, false);
    // The pack's own price: the price line would otherwise still hold the weapon shown before.
    screen::SetText(weaponPriceText, std::to_string(stats.price));
    screen::SetShown(weaponPriceText, true);
    screen::SetShown(addGrenadesButton, profileCoins >= stats.price);
    screen::SetShown(playButton, true);
    return;
  }

  // The manager shares this very record, so later upgrades reach the equipped weapon without
  // equipping it again.
  if (!weapon.locked) manager->equippedWeapon = newWeapon;

  // Undoes what the grenade branch switched, since the same widgets serve the next weapon shown.
  screen::SetShown(statsPanel, true);
  screen::SetShown(addGrenadesText, false);
  screen::SetShown(addGrenadesButton, false);

  screen::SetText(weaponDamageText, screen::FormatNumber(stats.damage));
  screen::SetText(weaponForceText, screen::FormatNumber(stats.force));
  screen::SetText(weaponRangeText, screen::FormatNumber(stats.range));
  // Tenths are as fine as a player reads a rate; 3.3333333 would only look broken.
  const float shownRate = std::isfinite(stats.fireRate) ? std::round(stats.fireRate * 10.0f) / 10.0f : stats.fireRate;
  screen::SetText(weaponFireRateText, screen::FormatNumber(shownRate) + " shots/s");
  screen::SetText(weaponPriceText, std::to_string(stats.price));

  screen::SetShown(weaponPriceText, weapon.locked);
  screen::SetShown(weaponLockedImage, weapon.locked);
  screen::SetShown(unlockByCoinsButton, weapon.locked);
  screen::SetShown(weaponEquippedImage, !weapon.locked);

  struct Bar {
    float value;
    float maximum;
    int remaining;
    const Ref<Image>& fill;
    const Ref<Image>& preview;
  };
  // The order of the real upgrade: the preview spends the coins the way one press would.
  const Bar bars[] = {
      {stats.damage, stats.maxDamage, stats.damageRemainingUpgrades, damageFillImage, damageMaxFillBasedOnCoins},
      {stats.force, stats.maxForce, stats.forceRemainingUpgrades, forceFillImage, forceMaxFillBasedOnCoins},
      {stats.range, stats.maxRange, stats.rangeRemainingUpgrades, rangeFillImage, rangeMaxFillBasedOnCoins},
      {stats.fireRate, stats.maxFireRate, stats.fireRateRemainingUpgrades, fireRateFillImage,
       fireRateMaxFillBasedOnCoins},
  };
  canUpgrade = coins >= stats.upgradePrice;
  for (const Bar& bar : bars) {
    const float fill = BarFill(bar.value, bar.maximum);
    SetFill(bar.fill, fill);
    const UpgradeStep step = UpgradeStepOf(bar.value, bar.maximum, bar.remaining);
    // With 250 coins and a price of 100, the first two charged stats get a preview and leave 50;
    // canUpgrade turns false and the rest show their plain fill.
    if (step.charged && coins >= stats.upgradePrice && canUpgrade) {
      // A stat at 20 of 50 with 3 steps left fills 0.4 and previews 0.4 + 10 / 50 = 0.6.
      SetFill(bar.preview, fill + step.raise / bar.maximum);
      coins -= stats.upgradePrice;
      canUpgrade = coins >= stats.upgradePrice;
    } else {
      SetFill(bar.preview, fill);
    }
  }

  // The upgrade button takes the play button's place while the weapon still has upgrades and
  // the player can pay one.
  const bool upgraded = stats.GetIfUpgraded();
  screen::SetText(upgradePriceText, std::to_string(stats.upgradePrice));
  screen::SetShown(upgradePriceText, !weapon.locked && !upgraded);
  // canUpgrade tells what the preview left over, so the full balance is tested as well: 250 coins
  // at price 100 can end with canUpgrade false, yet a press is still affordable.
  if (upgraded || (!canUpgrade && profileCoins <= stats.upgradePrice)) {
    screen::SetShown(upgradeWeaponButton, false);
    screen::SetShown(playButton, true);
  }
  // Comes second so that it can overrule the block above: with exactly 100 coins at price 100,
  // paying for the preview lets both conditions hold, and the upgrade button wins while the screen
  // shows.
  if (profileCoins >= stats.upgradePrice && !upgraded && screen::IsShowing(weaponselectionUI)) {
    screen::SetShown(playButton, false);
    screen::SetShown(upgradeWeaponButton, true);
  }
}

}  // namespace fieldops

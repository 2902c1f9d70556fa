/*
 * Turns the screen's button presses into changes of the displayed weapon and the player's profile,
 * then has weaponSelectionUI.SetWeapon redraw. The wired buttons meet in ButtonClicked, which
 * hands each press to one action. Browsing replaces `weapon` with another shared catalogue record;
 * upgrading and unlocking write through that pointer, so a catalogue entry holds the change
 * without a copy back. The actions that cost coins leave early without a profile, a weapon or its
 * upgrade settings. UpgradeStepOf holds the arithmetic shared by a press and the preview bars.
 */
#include "frontend/weapon_selection_manager.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"
#include "engine/debug.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

namespace {


/// The weapon catalogue's list, or null without one.
std::vector<std::shared_ptr<Weapon>>* Catalogue() {
  WeaponDataAsset* weapons = GlobalGameManager::WeaponCatalogue();
  return weapons != nullptr ? &weapons->weapons : nullptr;
}

/// Takes one step of one stat when the profile can pay for it.
void UpgradeStat(GlobalGameDataAsset& profile, int price, float& value, float maximum, int& remaining) {
  const UpgradeStep step = UpgradeStepOf(value, maximum, remaining);
  if (!step.charged || profile.GetCurrentCoins() < price) return;
  value += step.raise;
  // Stops at 0: a count of -1 would take the stat out of the upgrades.
  if (remaining > 0) --remaining;
  profile.AddToCoins(-price);
}

}  // namespace

UpgradeStep UpgradeStepOf(float value, float maximum, int remaining) {
  if (remaining < 0) return {};
  // With value 20, maximum 50 and 3 steps left the raise is 30 / 3 = 10; the next presses see 30
  // with 2 left, then 40 with 1, and again get 10. The test for steps left also keeps the division
  // from meeting 0.
  if (maximum > value && remaining > 0) return {true, (maximum - value) / static_cast<float>(remaining)};
  // Also reached with steps left when the value is already at or above its maximum, so a raise is
  // never negative.
  return {true, 0.0f};
}

void WeaponSelectionManager::Start() { InitWeaponSelection(); }

void WeaponSelectionManager::ShowCurrentWeapon() {
  // In testing mode `weapon` stays whatever it is: the authored one at first, later the one
  // browsed to.
  if (!enableTesting) {
    std::vector<std::shared_ptr<Weapon>>* catalogue = Catalogue();
    if (catalogue == nullptr || currentWeaponIndex < 0 ||
        static_cast<std::size_t>(currentWeaponIndex) >= catalogue->size()) {
      Debug::LogError("WeaponSelectionManager: weapon " + std::to_string(currentWeaponIndex) +
                      " is not in the weapon catalogue");
      return;
    }
    weapon = (*catalogue)[static_cast<std::size_t>(currentWeaponIndex)];
  }
  weaponSelectionUI.SetWeapon(weapon);
}

void WeaponSelectionManager::WireButton(const Ref<Button>& button, WeaponSelectionMMButtonType type) {
  if (Button* b = button.get()) b->onClick.AddListener(this, [this, type] { ButtonClicked(type); });
}

void WeaponSelectionManager::InitWeaponSelection() {
  ShowCurrentWeapon();
  WireButton(weaponSelectionUI.weaponLeftButton, WeaponSelectionMMButtonType::LEFT);
  WireButton(weaponSelectionUI.weaponRightButton, WeaponSelectionMMButtonType::RIGHT);
  WireButton(weaponSelectionUI.upgradeWeaponButton, WeaponSelectionMMButtonType::UPGRADEWEAPON);
  WireButton(weaponSelectionUI.unlockByCoinsButton, WeaponSelectionMMButtonType::UNLOCKBYCOINS);
  WireButton(weaponSelectionUI.addGrenadesButton, WeaponSelectionMMButtonType::ADDGRENADES);
}

void WeaponSelectionManager::RefreshView() { ShowCurrentWeapon(); }

void WeaponSelectionManager::ButtonClicked(WeaponSelectionMMButtonType buttonName) {
  switch (buttonName) {
    case WeaponSelectionMMButtonType::LEFT:
      Browse(-1);
      break;
    case WeaponSelectionMMButtonType::RIGHT:
      Browse(+1);
      break;
    case WeaponSelectionMMButtonType::UPGRADEWEAPON:
      Upgrade();
      break;
    case WeaponSelectionMMButtonType::UNLOCKBYCOINS:
      UnlockByCoins();
      break;
    case WeaponSelectionMMButtonType::ADDGRENADES:
      AddGrenades();
      break;
  }
}

void WeaponSelectionManager::Browse(int step) {
  std::vector<std::shared_ptr<Weapon>>* catalogue = Catalogue();
  if (catalogue == nullptr || catalogue->empty()) return;
  const int count = static_cast<int>(catalogue->size());
  std::vector<Ref<GameObject>>& models = weaponSelectionUI.weapons;
  auto showModel = [&models](int index, bool shown) {
    if (index >= 0 && static_cast<std::size_t>(index) < models.size()) {
      screen::SetShown(models[static_cast<std::size_t>(index)], shown);
    }
  };

  previousWeaponIndex = currentWeaponIndex;
  // Hidden by the stored index, before it is clamped: showModel ignores an index that has no
  // model.
  showModel(currentWeaponIndex, false);
  // An index left outside a catalogue that shrank on load counts from the nearest end.
  const int current = currentWeaponIndex < 0 ? 0 : (currentWeaponIndex >= count ? count - 1 : currentWeaponIndex);
  // Adding count keeps the sum from going negative, where % would give a negative index: of 5
  // weapons, left from 0 gives (0 - 1 + 5) % 5 = 4, and right from 4 gives 10 % 5 = 0.
  const int next = (current + step + count) % count;
  currentWeaponIndex = next;
  showModel(next, true);
  weapon = (*catalogue)[static_cast<std::size_t>(next)];
  weaponSelectionUI.SetWeapon(weapon);
}

void WeaponSelectionManager::Upgrade() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr || !weapon || !weapon->weaponUpgradeSettings) return;
  WeaponUpgradeSettings& stats = *weapon->weaponUpgradeSettings;
  const int price = stats.upgradePrice;
  // Damage, force, range, fire rate: with coins for k prices one press handles the first k.
  UpgradeStat(*profile, price, stats.damage, stats.maxDamage, stats.damageRemainingUpgrades);
  // At price 100 with 250 coins and steps left on all four stats, damage and force are paid for;
  // the 50 coins left buy neither range nor fire rate.
  UpgradeStat(*profile, price, stats.force, stats.maxForce, stats.forceRemainingUpgrades);
  UpgradeStat(*profile, price, stats.range, stats.maxRange, stats.rangeRemainingUpgrades);
  UpgradeStat(*profile, price, stats.fireRate, stats.maxFireRate, stats.fireRateRemainingUpgrades);
  weaponSelectionUI.SetWeapon(weapon);
}

void WeaponSelectionManager::UnlockByCoins() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr || !weapon || !weapon->weaponUpgradeSettings) return;
  const int price = weapon->weaponUpgradeSettings->price;
  if (profile->GetCurrentCoins() <= price) return;  // strictly more than the price
  profile->AddToCoins(-price);
  weapon->locked = false;
  // Drawing it again with the lock off also makes it the equipped weapon, unless it is a grenade
  // pack.
  weaponSelectionUI.SetWeapon(weapon);
}

void WeaponSelectionManager::AddGrenades() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr || !weapon || !weapon->weaponUpgradeSettings) return;
  const int price = weapon->weaponUpgradeSettings->price;
  // The count saturates at the most a saved count can say: a pack that does not fit whole would
  // take its whole price for part of it (or for nothing), so it is refused before it is paid for.
  if (profile->GetCurrentCoins() >= price && !profile->GrenadesFit(kGrenadesPerPack)) {
    Debug::LogWarning("Grenades: a pack of " + std::to_string(kGrenadesPerPack) +
                      " does not fit under the most a count can hold; nothing bought, no coins taken");
  } else if (profile->GetCurrentCoins() >= price) {
    profile->AddToGrenades(kGrenadesPerPack);
    profile->AddToCoins(-price);
  }
  // Runs after a refusal too; after a purchase it updates the count and withdraws the button once
  // the coins no longer cover a pack.
  weaponSelectionUI.SetWeapon(weapon);
}

}  // namespace fieldops

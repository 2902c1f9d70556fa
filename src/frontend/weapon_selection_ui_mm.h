#pragma once
// WeaponSelectionUIMM: the authored widgets of the weapon selection screen, and the detail
// display that fills them for one weapon (SetWeapon), including which of the upgrade and play
// buttons is offered.

#include <memory>
#include <vector>

#include "core/codec/save_records.h"
#include "engine/widgets/button.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

struct WeaponSelectionUIMM {
  Ref<Text> weaponNameText;
  Ref<Text> weaponDetailsText;
  /// Current stat values.
  Ref<Text> weaponDamageText;
  Ref<Text> weaponForceText;
  Ref<Text> weaponRangeText;
  /// The fire rate to a tenth, with its unit: "3.3 shots/s".
  Ref<Text> weaponFireRateText;
  /// Unlock price; shown only for locked weapons.
  Ref<Text> weaponPriceText;
  /// What one upgrade step costs; shown while the unlocked weapon has steps left.
  Ref<Text> upgradePriceText;
  /// The profile's grenade count; shown only for the grenade pack.
  Ref<Text> addGrenadesText;
  /// Lock badge (locked weapons) and equipped badge (unlocked weapons).
  Ref<GameObject> weaponLockedImage;
  Ref<GameObject> weaponEquippedImage;
  /// The four stats; hidden for the grenade pack.
  Ref<GameObject> statsPanel;
  /// The screen's root; the upgrade button is offered only while it shows.
  Ref<GameObject> weaponselectionUI;
  /// Parent of the 3D models; not switched by this screen.
  Ref<GameObject> weaponsParent;
  /// One 3D model per catalogue entry, same index as the catalogue.
  std::vector<Ref<GameObject>> weapons;
  Ref<Button> weaponLeftButton;
  Ref<Button> weaponRightButton;
  Ref<Button> upgradeWeaponButton;
  /// Shown only for locked weapons.
  Ref<Button> unlockByCoinsButton;
  /// Shown only for the grenade pack, and only when the player can pay for it.
  Ref<Button> addGrenadesButton;
  /// The screen's play button (the main menu's forward step); not wired here.
  Ref<Button> playButton;
  /// Current value / maximum of each stat.
  Ref<Image> damageFillImage;
  Ref<Image> forceFillImage;
  Ref<Image> rangeFillImage;
  Ref<Image> fireRateFillImage;
  /// The bars one upgrade press would produce with the player's coins.
  Ref<Image> damageMaxFillBasedOnCoins;
  Ref<Image> forceMaxFillBasedOnCoins;
  Ref<Image> rangeMaxFillBasedOnCoins;
  Ref<Image> fireRateMaxFillBasedOnCoins;
  /// Working copy of the coins while the preview is computed.
  int coins = 0;
  /// Whether the working coins still cover one more upgrade price.
  bool canUpgrade = true;

  /// Fills the display for `newWeapon` and decides which buttons are offered. An unlocked gun
  /// shown here becomes the game manager's equipped weapon; a locked one or the grenade pack
  /// leaves the equipped weapon as it was.
  void SetWeapon(const std::shared_ptr<Weapon>& newWeapon);
};

}  // namespace fieldops

#pragma once
// WeaponSelection: the mission's three weapon buttons. The primary picture shows the weapon in
// hand; pressing the backup or the secondary button switches the kit to the slot that button's
// picture shows and swaps the two pictures, so each press trades the pressed button's weapon with
// the one in hand.
//
// A mission starts with slot 3 in hand, the weapon equipped in the menus on the secondary button
// (unless it is slot 3, or testing mode is on) and the authored backup picture on the backup
// button. Inventory entries and picked-up guns put a slot in hand through the backup button
// (slot 2) or the secondary one (the rest).
//
// A slot the picture table does not know (or the switcher has no weapon for) leaves the buttons
// as they are, with a warning in the debug log: the kit cannot draw that slot, and swapping or
// blanking the pictures anyway would show a weapon in hand that the player does not hold.

#include "engine/objects/component.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "mission/weapon_selection_fwd.h"
#include "mission/weapon_selection_ui_gp.h"

namespace fieldops {

class PlayerWeapons;

class WeaponSelection : public Component {
 public:
  /// The slot every mission starts with in hand.
  static constexpr int kStartSlot = 3;

  /// Slot of the equipped weapon, noted at initialisation.
  int currentWeaponIndex = 0;
  /// Found in the scene at initialisation.
  Ref<PlayerWeapons> weaponSwitcher;
  WeaponSelectionUIGP weaponSelectionUI;
  /// The slot last put on the secondary button.
  int secondaryWeaponIndex = 3;

  /// Sets up the player's weapons for the mission; called once by the wave spawner before any
  /// enemy is chosen.
  void InitializeWeaponSelection();
  /// The two buttons; the argument is not read.
  void BackupWeaponButtonClicked(int buttonIndex);
  void SecondaryWeaponButtonClicked(int buttonIndex);
  /// Puts `newWeaponIndex` in hand through the backup button.
  void SetPrimaryWeapon(int newWeaponIndex);
  /// Puts `newWeaponIndex` in hand through the secondary button.
  void SetSecondaryWeapon(int newWeaponIndex);
  /// Puts `newWeaponIndex` on the secondary button without switching.
  void SetSecondaryWeaponButNotSelect(int newWeaponIndex);

  WeaponSelection() = default;
  WeaponSelection(const WeaponSelection&) = default;

 private:
  /// Swaps the pressed button's picture with the one in hand after starting the switch.
  void PressButton(Image* buttonImage);
  bool SetSecondaryWeaponButNotSelectChecked(int newWeaponIndex);
  /// The picture of `slot`; a warning and null when the table has none.
  Sprite* PictureOrWarn(int slot) const;
  bool wired_ = false;
};

}  // namespace fieldops

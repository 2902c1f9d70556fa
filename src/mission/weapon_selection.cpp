/*
 * Runs the mission's weapon buttons, with the pictures on them as the state. A tap and a setter
 * that selects both end in PressButton, which turns the button's picture into a slot, starts the
 * switch and trades pictures with the primary. The setters look up the new picture first, so a
 * slot without one stops them before anything changes. InitializeWeaponSelection has to run first,
 * because it finds the switcher that a press needs.
 */
#include "mission/weapon_selection.h"

#include <string>

#include "core/global_game_manager.h"
#include "engine/debug.h"
#include "kits/shooter/player_weapons.h"
#include "mission/counter_terrorist_game_manager.h"

namespace fieldops {

void WeaponSelection::InitializeWeaponSelection() {
  weaponSwitcher = Object::FindObjectOfType<PlayerWeapons>();
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  const Weapon* equipped = game != nullptr ? game->equippedWeapon.get() : nullptr;
  // Falls back to slot 3 without a game manager or an equipped weapon, and the secondary button
  // then gets no further weapon below.
  currentWeaponIndex = equipped != nullptr ? equipped->weaponID : kStartSlot;
  if (PlayerWeapons* switcher = weaponSwitcher.get()) {
    switcher->firstWeapon = currentWeaponIndex;
    switcher->currentWeapon = currentWeaponIndex;
  }
  if (Button* secondary = weaponSelectionUI.secondaryWeaponButton.get()) {
    secondary->SetInteractable(false);
  }

  // Puts slot 3 in hand by the ordinary route of picture, then press. The equipped weapon has to
  // come after it, because this call overwrites the secondary picture.
  SetSecondaryWeapon(kStartSlot);

  const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  const bool testing = mission != nullptr && mission->gameSettings.enableTesting;
  if (!testing && currentWeaponIndex != kStartSlot) SetSecondaryWeaponButNotSelect(currentWeaponIndex);

  // Listeners are added on the first run only; with two of them, one press would swap the pictures
  // and then swap them back.
  if (!wired_) {
    if (Button* backup = weaponSelectionUI.backupWeaponButton.get()) {
      backup->onClick.AddListener(this, [this] { BackupWeaponButtonClicked(0); });
    }
    if (Button* secondary = weaponSelectionUI.secondaryWeaponButton.get()) {
      secondary->onClick.AddListener(this, [this] { SecondaryWeaponButtonClicked(1); });
    }
    wired_ = true;
  }
}

void WeaponSelection::BackupWeaponButtonClicked(int buttonIndex) {
  (void)buttonIndex;
  PressButton(weaponSelectionUI.backupWeaponImage.get());
}

void WeaponSelection::SecondaryWeaponButtonClicked(int buttonIndex) {
  (void)buttonIndex;
  PressButton(weaponSelectionUI.secondaryWeaponImage.get());
}

void WeaponSelection::PressButton(Image* buttonImage) {
  if (buttonImage == nullptr) return;
  // Read before the swap overwrites it. With slot 3 in hand and slot 5 on the button, slot 5 is
  // selected, the button gets picture 3 and the primary gets picture 5.
  Sprite* pressed = buttonImage->sprite();
  const int slot = weaponSelectionUI.GetWeaponIndexFromSprite(pressed);
  PlayerWeapons* switcher = weaponSwitcher.get();
  if (switcher == nullptr || !switcher->HasSlot(slot)) {
    Debug::LogWarning("WeaponSelection: no weapon for the pressed button's picture (slot " +
                      std::to_string(slot) + "); the buttons stay as they are");
    return;
  }
  StartCoroutine(switcher->SelectWeapon(slot));
  Image* primary = weaponSelectionUI.primaryWeaponImage.get();
  buttonImage->SetSprite(primary != nullptr ? primary->sprite() : nullptr);
  if (primary != nullptr) primary->SetSprite(pressed);
}

// Replaces the backup picture and then presses that button, so the weapon that was in hand lands
// on the backup button and the one offered there before is dropped.
void WeaponSelection::SetPrimaryWeapon(int newWeaponIndex) {
  Sprite* picture = PictureOrWarn(newWeaponIndex);
  if (picture == nullptr) return;
  if (Image* backup = weaponSelectionUI.backupWeaponImage.get()) backup->SetSprite(picture);
  BackupWeaponButtonClicked(0);
}

void WeaponSelection::SetSecondaryWeapon(int newWeaponIndex) {
  if (!SetSecondaryWeaponButNotSelectChecked(newWeaponIndex)) return;
  SecondaryWeaponButtonClicked(1);
}

void WeaponSelection::SetSecondaryWeaponButNotSelect(int newWeaponIndex) {
  SetSecondaryWeaponButNotSelectChecked(newWeaponIndex);
}

bool WeaponSelection::SetSecondaryWeaponButNotSelectChecked(int newWeaponIndex) {
  Sprite* picture = PictureOrWarn(newWeaponIndex);
  if (picture == nullptr) return false;
  if (Image* secondary = weaponSelectionUI.secondaryWeaponImage.get()) secondary->SetSprite(picture);
  // Records the slot placed here; a later press changes the button's picture but not this number.
  secondaryWeaponIndex = newWeaponIndex;
  if (Button* button = weaponSelectionUI.secondaryWeaponButton.get()) button->SetInteractable(true);
  return true;
}

Sprite* WeaponSelection::PictureOrWarn(int slot) const {
  Sprite* picture = weaponSelectionUI.SpriteOfSlot(slot);
  if (picture == nullptr) {
    Debug::LogWarning("WeaponSelection: no picture for slot " + std::to_string(slot) +
                      "; the buttons stay as they are");
  }
  return picture;
}

}  // namespace fieldops

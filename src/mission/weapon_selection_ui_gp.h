#pragma once
// WeaponSelectionUIGP: the mission screen's three weapon buttons and their pictures, a plain
// record held by WeaponSelection. The pictures are the buttons' whole state: the slot a button
// offers is the slot its picture shows (GetWeaponIndexFromSprite).

#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"

namespace fieldops {

struct WeaponSelectionUIGP {
  /// The picture of slot n is entry n - 1.
  std::vector<Ref<Sprite>> weaponSprites;
  /// The weapon in hand.
  Ref<Image> primaryWeaponImage;
  Ref<Image> backupWeaponImage;
  Ref<Image> secondaryWeaponImage;
  /// Swaps the backup weapon into the hand.
  Ref<Button> backupWeaponButton;
  /// Swaps the secondary weapon into the hand; not interactive until a weapon is put on it.
  Ref<Button> secondaryWeaponButton;

  /// The slot that `sprite` shows: the first entry holding it gives slot entry + 1; a picture
  /// not in the table (or none) gives -1.
  int GetWeaponIndexFromSprite(const Sprite* sprite) const;
  /// The picture of `slot`, or null when the table has none.
  Sprite* SpriteOfSlot(int slot) const;
};

}  // namespace fieldops

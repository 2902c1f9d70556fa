/*
 * Converts between slots counted from 1 and table entries counted from 0, in both directions.
 */
#include "mission/weapon_selection_ui_gp.h"

namespace fieldops {

int WeaponSelectionUIGP::GetWeaponIndexFromSprite(const Sprite* sprite) const {
  if (sprite == nullptr) return -1;
  for (std::size_t i = 0; i < weaponSprites.size(); ++i) {
    if (weaponSprites[i].get() == sprite) return static_cast<int>(i) + 1;
  }
  return -1;
}

Sprite* WeaponSelectionUIGP::SpriteOfSlot(int slot) const {
  // With four pictures, slot 4 reads entry 3, while slots 0 and 5 give null.
  if (slot < 1 || slot > static_cast<int>(weaponSprites.size())) return nullptr;
  return weaponSprites[static_cast<std::size_t>(slot - 1)].get();
}

}  // namespace fieldops

#pragma once
// DroppedGun: the gun a dead soldier leaves on the ground. It carries the weapon number (the slot
// of that gun in the player's weapon order); picking it up gives the player that gun and removes
// the item.

#include "engine/objects/component.h"

namespace fieldops {

class GameObject;

class DroppedGun final : public Component {
 public:
  /// Slot of this gun in the player's weapon order.
  int weaponNumber = 0;

  /// Gives the gun to the player on `player` (its object or a parent of its weapon switcher) and
  /// removes the item. False, leaving the item, when `player` carries no weapon switcher.
  bool PickUpItem(GameObject& player);
  /// Takes the item away (back to its pool).
  void RemoveItem();
};

}  // namespace fieldops

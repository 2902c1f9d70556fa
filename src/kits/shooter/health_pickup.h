#pragma once
// HealthPickup: the kit's own first-aid kit. Picking it up heals the player by `healthToAdd`
// (within the maximum) and removes the pickup; at full health it is left lying for later.

#include "engine/objects/component.h"

namespace fieldops {

class GameObject;

class HealthPickup : public Component {
 public:
  float healthToAdd = 25.0f;

  /// Heals the player character on `user` (its object or a parent). True when it was used.
  bool PickUpItem(GameObject& user);

  /// Times the pickup was used; for tests and the terminal log.
  int timesUsed = 0;
};

}  // namespace fieldops

#pragma once
// PickupUIScript: shows a pickup notice for every drop the player collects, while it is active.

#include "core/game_events.h"
#include "engine/objects/component.h"
#include "mission/pickup_ui.h"

namespace fieldops {

class PickupUIScript : public Component {
 public:
  PickupUI pickupUI;

  /// The handler of OnEnemyDeathObjectPickupEvent.
  void EnablePickupUI(EnemyDeathPickupType type, int amount);

  PickupUIScript() = default;
  PickupUIScript(const PickupUIScript&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fieldops

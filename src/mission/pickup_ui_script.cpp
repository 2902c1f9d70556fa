/*
 * Ties the pickup event to the notices while the component is enabled; OnDisable removes the
 * handler OnEnable added, so enabling again does not double it.
 */
#include "mission/pickup_ui_script.h"

namespace fieldops {

void PickupUIScript::OnEnable() {
  GameEvents::OnEnemyDeathObjectPickupEvent.Add(this, &PickupUIScript::EnablePickupUI);
}

void PickupUIScript::OnDisable() {
  GameEvents::OnEnemyDeathObjectPickupEvent.Remove(this, &PickupUIScript::EnablePickupUI);
}

void PickupUIScript::EnablePickupUI(EnemyDeathPickupType type, int amount) {
  pickupUI.EnablePickup(type, amount);
}

}  // namespace fieldops

#pragma once
// EnemyPickup: a drop a dead character leaves: a floating pickup that gives coins, health or
// ammunition when the player walks into it (see PlayerTriggerScript) and that vanishes by itself
// `timeToDisable` seconds of game time after it appeared. Drops come from and go back to the pool
// "PickupsPool"; the profile's `Pickups` are their templates.
//
// The vanishing is scheduled anew each time the pool hands the drop out, and any removal still
// pending from an earlier use is cancelled first: a reused drop gets its full lifetime, and an
// old timer never takes away a drop that was just handed out again.

#include "core/game_events.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

class EnemyPickup final : public Component {
 public:
  /// What collecting the drop gives.
  EnemyDeathPickupType pickupType = EnemyDeathPickupType::NONE;
  /// The visible drop.
  Ref<GameObject> pickup;
  /// The drop's particle effect; detached during the drop's appearance so the burst stays put.
  Ref<GameObject> particles;
  /// Seconds of game time after which an uncollected drop is removed.
  float timeToDisable = 6.0f;

  /// The lifetime is over: remove the drop.
  void DisableObject();
  /// Puts the particles back under the drop, resets both to their parent's origin and returns
  /// the drop to "PickupsPool" when the pool still has it out (so a second removal is harmless).
  void PickupObject();

  EnemyPickup() = default;
  EnemyPickup(const EnemyPickup&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr const char* kDisableCall = "DisableObject";
  void Reassemble();
};

}  // namespace fieldops

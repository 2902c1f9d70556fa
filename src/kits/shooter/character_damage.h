#pragma once
// CharacterDamage: the damage record of an enemy or companion soldier. It keeps the hit points,
// takes the hits its body parts pass on, and plays the death: the controller stops, the hit body
// part is pushed, the death listeners run (once per life), and `bodyStayTime` seconds later the
// body goes back to its pool ("EnemiesPool") with its off-screen mark removed.
//
// Each time the pool hands the character out (OnEnable) the hit points are full again and the
// controller is on. Death listeners stay across lives: a listener added once keeps hearing every
// later death of the same object.

#include <string>

#include "engine/time/action_event.h"
#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"

namespace fieldops {

class CharacterAI;
class Rigidbody;

class CharacterDamage final : public Component {
 public:
  float hitPoints = 100.0f;
  float maxHitPoints = 100.0f;
  /// Template of the gun item this character drops (carries a DroppedGun with its weapon number).
  Ref<GameObject> gunItem;
  /// Where the gun is held; the drop appears there. The character's own transform when empty.
  Ref<Transform> gunTransform;
  /// Seconds of game time the body lies before it is taken back.
  float bodyStayTime = 3.0f;
  /// The pool the body goes back to.
  std::string poolName = "EnemiesPool";
  /// Found on the same object on wake-up when empty.
  Ref<CharacterAI> ai;

  /// The death notification: run once per life, when the hit points reach 0.
  ActionEvent<> onDie;

  bool dead = false;
  /// The push the killing hit gave its body part (read by a ragdoll or a test).
  Vector3 deathForce;

  /// Lowers the hit points by `damage` and kills the character at 0 or below. A dead character
  /// takes no more hits. `hitBody` (may be null) is the body part the hit reached; on the killing
  /// hit it is pushed along `attackDirection` with `bodyForce`.
  void ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                   Transform* attacker, bool isPlayer, bool isExplosion, Rigidbody* hitBody,
                   float bodyForce);
  /// Kills the character now (once per life).
  void Die();
  /// Drops the gun item at the gun, from the kit's dropped-gun pool. Returns the item, or null
  /// when this character names no gun item.
  Transform* DropGun();
  /// Takes the body back now: off-screen mark removed, back to its pool (or hidden when it did not
  /// come from one).
  void ReturnBody();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Routine BodyRoutine();
};

}  // namespace fieldops

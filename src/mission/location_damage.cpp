/*
 * Forwards hits on one body part to the character's damage record and decides afterwards whether
 * the hit was a headshot. The record is reached through the controller, so a part without one
 * takes no damage. The same controller's enabled state tells living from dead when parts collide.
 */
#include "mission/location_damage.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/objects/transform.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/clip_player.h"

namespace fieldops {

void LocationDamage::OnEnable() {
  myTransform = &transform();
  thisRigidBody = GetComponent<Rigidbody>();
  headShotState = false;
}

void LocationDamage::ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                                 Transform* attacker, bool isPlayer, bool isExplosion) {
  CharacterAI* controller = AIComponent.get();
  CharacterDamage* record = controller == nullptr ? nullptr : controller->damageRecord();
  if (record == nullptr) {
    Debug::LogWarning("LocationDamage: body part " + name() +
                      " has no reference to its character controller");
    return;
  }
  Rigidbody* body = thisRigidBody.get();
  // Hits not from the player go on unscaled and never reach the headshot test.
  if (!isPlayer) {
    record->ApplyDamage(damage, attackDirection, attackerPosition, attacker, false, isExplosion,
                        body, damageForce);
    return;
  }
  // Only the hit that kills counts: a corpse shot in the head again is no headshot.
  const bool wasAlive = !record->dead;
  // A hit of 20 with a multiplier of 3 arrives as 60. wasAlive has to be read before this call and
  // hitPoints after it; together they show that this very hit killed.
  record->ApplyDamage(damage * damageMultiplier, attackDirection, attackerPosition, attacker, true,
                      isExplosion, body, damageForce);

  AudioClip* clip = headShot.get();
  if (clip == nullptr || headShotState || !wasAlive || record->hitPoints > 0.0f || isExplosion) {
    return;
  }
  const Vector3 at = myTransform ? myTransform->position() : transform().position();
  // The limit is exclusive: 14.9 units counts, exactly 15 does not.
  if (!(Vector3::Distance(at, attackerPosition) < kHeadShotRange)) return;
  ClipPlayer::PlayClipAtPoint(*clip, at, 0.6f, 0.0f, 1.0f, 1.0f, 500.0f);
  // Set before the event is raised, so a listener that causes another hit on this zone cannot
  // trigger a second report.
  headShotState = true;
  OnHeadShotEvent.Raise();
}

void LocationDamage::OnCollisionEnter(const Collision& collision) {
  const CharacterAI* own = AIComponent.get();
  if (own == nullptr || !own->enabled() || collision.gameObject == nullptr ||
      collision.collider == nullptr) {
    return;
  }
  const LocationDamage* other = collision.gameObject->GetComponent<LocationDamage>();
  if (other == nullptr) return;
  const CharacterAI* otherController = other->AIComponent.get();
  // An enabled controller on the other side means both are alive, and they go on colliding.
  if (otherController == nullptr || otherController->enabled()) return;
  if (const Collider* mine = GetComponent<Collider>()) {
    Physics::IgnoreCollision(*collision.collider, *mine);
  }
}

}  // namespace fieldops

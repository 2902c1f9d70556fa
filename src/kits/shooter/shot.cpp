/*
 * Turns a bullet's ray into a combat log entry and, where it meets a hit zone, into damage. Fire
 * casts and records the shot, hit or miss, then passes a hit to Deliver, which damages a zone or
 * pushes a loose body. Spread stands apart: a caller turns the direction with it before calling
 * Fire.
 */
#include "kits/shooter/shot.h"

#include "engine/physics/collider.h"
#include "engine/objects/game_object.h"
#include "engine/physics/physics.h"
#include "kits/shooter/shot_random.h"
#include "engine/physics/rigidbody.h"
#include "engine/objects/transform.h"
#include "kits/shooter/hit_zone.h"
#include "kits/shooter/combat_log.h"

namespace fieldops {

Collider* Shot::Fire(Vector3 origin, Vector3 direction, float range, float damage, float force,
                     Transform* attacker, bool isPlayer) {
  RaycastHit hit;
  if (!Physics::Raycast(origin, direction, hit, range, Physics::kDefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore)) {
    CombatLog::RecordShot(origin, origin + direction.normalized() * range, false, isPlayer);
    return nullptr;
  }
  CombatLog::RecordShot(origin, hit.point, true, isPlayer);
  // A wall or a pushed crate also gives null, so null does not prove that the ray missed.
  return Deliver(hit, origin, direction, damage, force, attacker, isPlayer) ? hit.collider : nullptr;
}

bool Shot::Deliver(const RaycastHit& hit, Vector3 origin, Vector3 direction, float damage,
                   float force, Transform* attacker, bool isPlayer) {
  GameObject* go = hit.gameObject();
  if (go == nullptr) return false;
  if (HitZone* zone = go->GetComponentInParent<HitZone>()) {
    zone->ApplyDamage(damage, direction.normalized(), origin, attacker, isPlayer, false);
    return true;
  }
  // Loose bodies are pushed; body parts are pushed by their character's death instead.
  if (Rigidbody* body = hit.rigidbody(); body != nullptr && !body->isKinematic()) {
    body->AddForce(direction.normalized() * force, ForceMode::Impulse);
  }
  return false;
}

Vector3 Shot::Spread(Vector3 direction, float spreadDegrees) {
  const Vector3 d = direction.normalized();
  // The negated test also returns a NaN spread unturned.
  if (!(spreadDegrees > 0.0f) || d.sqrMagnitude() == 0.0f) return d;
  // A random turn within the cone: an angle off the axis and a roll around it.
  const float off = ShotRandom::Range(0.0f, spreadDegrees);
  const float roll = ShotRandom::Range(0.0f, 360.0f);
  // Up crossed with a nearly vertical direction shrinks towards zero and makes a poor axis, so
  // right takes over there.
  const Vector3 side = Mathf::Abs(d.y) < 0.99f ? Vector3::Cross(Vector3::up(), d).normalized()
                                               : Vector3::right();
  const Quaternion tilt = Quaternion::AngleAxis(off, side);
  const Quaternion around = Quaternion::AngleAxis(roll, d);
  // Tilt first, then roll: rolling about d keeps the tilt angle. That angle is uniform, so with a
  // spread of 4 degrees about half the shots stay within 2.
  return (around * (tilt * d)).normalized();
}

}  // namespace fieldops

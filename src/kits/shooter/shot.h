#pragma once
// Shot: how a bullet that met something is handed on, the same for the player's guns, enemies and
// companions. The hit goes to the hit zone on the collider's object or its nearest parent; a loose
// body without a hit zone (a crate) is pushed instead.

#include "engine/math/math.h"

namespace fieldops {

class Collider;
class Transform;
struct RaycastHit;

struct Shot {
  /// Casts from `origin` along `direction` within `range` and delivers the hit. Returns the hit
  /// zone's collider when a hit zone was met, else null (also for a miss).
  static Collider* Fire(Vector3 origin, Vector3 direction, float range, float damage, float force,
                        Transform* attacker, bool isPlayer);
  /// Delivers an already cast hit. True when it reached a hit zone.
  static bool Deliver(const RaycastHit& hit, Vector3 origin, Vector3 direction, float damage,
                      float force, Transform* attacker, bool isPlayer);
  /// A direction turned off `direction` by up to `spreadDegrees` at random (the engine's seeded
  /// random numbers).
  static Vector3 Spread(Vector3 direction, float spreadDegrees);
};

}  // namespace fieldops

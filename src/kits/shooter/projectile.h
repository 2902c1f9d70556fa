#pragma once
// Projectile: a round in flight (a thrown grenade, a launcher shell), handed out by WeaponEffects.
// Every physics step it moves, falls with gravity, and checks the path it covered with a ray: a
// round that explodes on impact goes off where it meets a collider, a thrown one stops there (or
// at the ground height it was given) and waits for its fuse.

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class WeaponEffects;

class Projectile : public Component {
 public:
  Vector3 velocity;
  float fuseTime = 2.0f;
  bool explodeOnImpact = false;
  float blastRadius = 6.0f;
  float damage = 100.0f;
  float force = 10.0f;
  bool isPlayer = true;
  /// Rounds stop falling at this height (the thrower's feet).
  float groundHeight = -Mathf::Infinity;
  Ref<Transform> attacker;
  Ref<WeaponEffects> effects;

  float age = 0.0f;
  bool resting = false;
  bool detonated = false;

  /// Goes off now (once per flight).
  void Detonate();

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
};

}  // namespace fieldops

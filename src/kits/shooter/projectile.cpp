/*
 * Flies a round one physics step at a time, casting a ray along each step's path so that a fast
 * round cannot skip through a thin collider. OnEnable clears the state of the last flight, since
 * rounds are reused. A flight ends in Detonate, which has the effects object deal the blast and
 * then hands the round back to it.
 */
#include "kits/shooter/projectile.h"

#include "engine/objects/game_object.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/shooter/weapon_effects.h"

namespace fieldops {

void Projectile::OnEnable() {
  age = 0.0f;
  resting = false;
  detonated = false;
}

void Projectile::FixedUpdate() {
  if (detonated) return;
  const float dt = Time::deltaTime();
  age += dt;
  // Tested before the resting check, so a round lying still goes on burning its fuse.
  if (age >= fuseTime) {
    Detonate();
    return;
  }
  if (resting) return;
  const Vector3 from = transform().position();
  if (!explodeOnImpact) velocity += Physics::gravity() * dt;
  Vector3 to = from + velocity * dt;
  const Vector3 path = to - from;
  const float length = path.magnitude();
  RaycastHit hit;
  if (length > 0.0f && Physics::Raycast(from, path, hit, length, Physics::kDefaultRaycastLayers,
                                        QueryTriggerInteraction::Ignore)) {
    if (explodeOnImpact) {
      transform().SetPosition(hit.point);
      Detonate();
      return;
    }
    // The small offset leaves the round just outside the surface it met.
    to = hit.point + hit.normal * 0.05f;
    resting = true;
  }
  if (to.y <= groundHeight) {
    to.y = groundHeight;
    if (explodeOnImpact) {
      transform().SetPosition(to);
      Detonate();
      return;
    }
    resting = true;
  }
  if (resting) velocity = Vector3::zero();
  transform().SetPosition(to);
}

void Projectile::Detonate() {
  if (detonated) return;
  // Set before the blast, so a call made while it runs returns at once.
  detonated = true;
  WeaponEffects* fx = effects.get();
  if (fx == nullptr) fx = &WeaponEffects::Get();
  fx->Explode(transform().position(), blastRadius, damage, force, attacker.get(), isPlayer);
  fx->Retire(*this);
}

}  // namespace fieldops

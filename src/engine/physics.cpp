/*
 * Answers ray casts and sphere overlaps by testing the physics world's colliders one after
 * another, and passes settings, ignored pairs and counts on to that world. Both queries filter
 * with Visible before the costlier shape test, then derive each shape with ShapeOf::From, so a
 * transform moved just before the call is already accounted for. The scan relies on colliders()
 * being in creation order, which settles ties and the order of results.
 */
#include "engine/physics.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/internal/physics_world.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"

namespace fieldops {

namespace {

bool Visible(const Collider& c, std::int32_t layerMask, QueryTriggerInteraction triggers) {
  if (!c.isActiveAndEnabled()) return false;
  // The default ray mask has bit 2 clear, so an object on layer 2 tests 1u << 2, gets 0 and is
  // skipped. The shift needs a layer from 0 to 31.
  if ((static_cast<std::uint32_t>(layerMask) & (1u << c.gameObject().layer())) == 0) return false;
  if (c.isTrigger()) {
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    if (triggers == QueryTriggerInteraction::UseGlobal && !Physics::queriesHitTriggers()) return false;
  }
  return true;
}

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider != nullptr ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider != nullptr ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const {
  return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}
std::string_view RaycastHit::tag() const {
  return collider != nullptr ? std::string_view(collider->tag()) : std::string_view();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      std::int32_t layerMask, QueryTriggerInteraction triggers) {
  // Reset before the early return, so a miss leaves collider null and the accessors above return
  // null or empty.
  hit = RaycastHit{};
  const Vector3 dir = direction.normalized();
  // The negated comparison also rejects a NaN distance, while infinity passes.
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
  bool found = false;
  for (Collider* c : detail::PhysicsWorld::Get().colliders()) {
    if (!Visible(*c, layerMask, triggers)) continue;
    float distance = 0.0f;
    Vector3 normal;
    // The reach shrinks to the nearest hit: after one at 8 and one at 5, later shapes are tested
    // only up to 5.
    const float reach = found ? hit.distance : maxDistance;
    if (!detail::RayEnter(detail::ShapeOf::From(*c), origin, dir, reach, distance, normal)) continue;
    // Strictly nearer only: on a tie the collider created first keeps the hit.
    if (found && !(distance < hit.distance)) continue;
    found = true;
    hit.collider = c;
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
  }
  return found;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                   std::int32_t layerMask, QueryTriggerInteraction triggers) {
  detail::ShapeOf ball;
  ball.shape = Collider::Shape::Sphere;
  ball.center = center;
  // A negative or NaN radius becomes 0, leaving a point that still touches a shape containing it.
  ball.radius = radius > 0.0f ? radius : 0.0f;
  ball.extents = {ball.radius, ball.radius, ball.radius};
  int n = 0;
  for (Collider* c : detail::PhysicsWorld::Get().colliders()) {
    // Checked before the write, so an empty span returns 0 and a full one drops the colliders
    // created later.
    if (static_cast<std::size_t>(n) >= results.size()) break;
    if (!Visible(*c, layerMask, triggers)) continue;
    if (!detail::Overlap(ball, detail::ShapeOf::From(*c), nullptr)) continue;
    results[static_cast<std::size_t>(n++)] = c;
  }
  return n;
}

void Physics::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  detail::PhysicsWorld::Get().SetIgnored(a.creationIndex(), b.creationIndex(), ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return detail::PhysicsWorld::Get().IsIgnored(a.creationIndex(), b.creationIndex());
}

Vector3 Physics::gravity() { return detail::PhysicsWorld::Get().gravity; }
void Physics::SetGravity(Vector3 g) { detail::PhysicsWorld::Get().gravity = g; }
bool Physics::queriesHitTriggers() { return detail::PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { detail::PhysicsWorld::Get().queriesHitTriggers = on; }

// Disabled colliders count too, since they stay in the list until destroyed.
int Physics::colliderCount() { return static_cast<int>(detail::PhysicsWorld::Get().colliders().size()); }
int Physics::contactCount() { return detail::PhysicsWorld::Get().contactCount(); }

}  // namespace fieldops

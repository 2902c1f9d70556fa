#include "engine/physics/physics.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/internal/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/objects/transform.h"

namespace fieldops {

namespace {

bool Visible(const Collider& c, std::int32_t layerMask, QueryTriggerInteraction triggers) {
  // The cheap tests first: most colliders a query passes over are out of its layers or asleep.
  if (c.isTrigger()) {
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    if (triggers == QueryTriggerInteraction::UseGlobal && !Physics::queriesHitTriggers()) return false;
  }
  if (!c.isActiveAndEnabled()) return false;
  return (static_cast<std::uint32_t>(layerMask) & (1u << c.gameObject().layer())) != 0;
}

/// A ray as the broad test below wants it: per axis the origin and the inverse direction.
struct RayBox {
  float o[3];
  float inv[3];
  bool flat[3];  // no movement along the axis
  float pad;
  RayBox(Vector3 origin, Vector3 dir) : o{origin.x, origin.y, origin.z} {
    const float d[3] = {dir.x, dir.y, dir.z};
    for (int i = 0; i < 3; ++i) {
      flat[i] = d[i] == 0.0f;
      inv[i] = flat[i] ? 0.0f : 1.0f / d[i];
    }
    pad = 1e-3f + 1e-4f * (Mathf::Abs(origin.x) + Mathf::Abs(origin.y) + Mathf::Abs(origin.z));
  }
};

/// False only when the ray stays clear of the shape's box, padded against rounding, for `reach`:
/// a cheap test before the exact one. A shape that is not finite, or a reach that is not a
/// number, always goes on to the exact test, which decides as it always has.
bool MayMeet(const detail::PaddedBox& b, const RayBox& ray, float reach) {
  float enter = 0.0f;
  float exit = reach + ray.pad;
  if (std::isnan(exit)) return true;
  for (int i = 0; i < 3; ++i) {
    const float lo = b.lo[i] - ray.pad;
    const float hi = b.hi[i] + ray.pad;
    if (!(std::isfinite(lo) && std::isfinite(hi))) return true;
    if (ray.flat[i]) {
      if (ray.o[i] < lo || ray.o[i] > hi) return false;
      continue;
    }
    float t1 = (lo - ray.o[i]) * ray.inv[i];
    float t2 = (hi - ray.o[i]) * ray.inv[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = Mathf::Max(enter, t1);
    exit = Mathf::Min(exit, t2);
    if (enter > exit) return false;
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
  hit = RaycastHit{};
  const Vector3 dir = direction.normalized();
  // An infinite direction normalizes to one that is not a number: like a zero one, it points nowhere.
  if (!std::isfinite(dir.sqrMagnitude()) || dir.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
  detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
  world.Sync();
  const std::vector<Collider*>& colliders = world.colliders();
  const std::vector<detail::ShapeOf>& shapes = world.shapes();
  const std::vector<detail::PaddedBox>& boxes = world.paddedBoxes();
  const RayBox ray(origin, dir);
  bool found = false;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    const float reach = found ? hit.distance : maxDistance;
    // The boxes sit side by side: most colliders are passed over without touching them.
    if (!MayMeet(boxes[i], ray, reach)) continue;
    Collider* c = colliders[i];
    if (!Visible(*c, layerMask, triggers)) continue;
    float distance = 0.0f;
    Vector3 normal;
    if (!detail::RayEnter(shapes[i], origin, dir, reach, distance, normal)) continue;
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
  ball.radius = radius > 0.0f ? radius : 0.0f;
  ball.extents = {ball.radius, ball.radius, ball.radius};
  detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
  world.Sync();
  const std::vector<Collider*>& colliders = world.colliders();
  const std::vector<detail::ShapeOf>& shapes = world.shapes();
  int n = 0;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    if (static_cast<std::size_t>(n) >= results.size()) break;
    Collider* c = colliders[i];
    if (!Visible(*c, layerMask, triggers)) continue;
    if (!detail::Overlap(ball, shapes[i], nullptr)) continue;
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

int Physics::colliderCount() { return static_cast<int>(detail::PhysicsWorld::Get().colliders().size()); }
int Physics::contactCount() { return detail::PhysicsWorld::Get().contactCount(); }

}  // namespace fieldops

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

/// One raycast's state while the broad phase hands it candidates.
struct RayQuery {
  const std::vector<Collider*>* colliders = nullptr;
  const std::vector<detail::ShapeOf>* shapes = nullptr;
  Vector3 origin;
  Vector3 dir;
  float maxDistance = 0.0f;
  std::int32_t layerMask = 0;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
  RaycastHit* hit = nullptr;
  bool found = false;
  std::size_t foundAt = 0;
};

// A candidate of the ray: kept when it is hit nearer than the hit so far, or as near and created
// first, so the answer is the same whatever order the candidates come in.
float VisitRayCandidate(void* context, std::size_t i) {
  RayQuery& q = *static_cast<RayQuery*>(context);
  const float reach = q.found ? q.hit->distance : q.maxDistance;
  Collider* c = (*q.colliders)[i];
  if (!Visible(*c, q.layerMask, q.triggers)) return reach;
  float distance = 0.0f;
  Vector3 normal;
  if (!detail::RayEnter((*q.shapes)[i], q.origin, q.dir, reach, distance, normal)) return reach;
  if (q.found && !(distance < q.hit->distance || (distance == q.hit->distance && i < q.foundAt))) return reach;
  q.found = true;
  q.foundAt = i;
  q.hit->collider = c;
  q.hit->distance = distance;
  q.hit->point = q.origin + q.dir * distance;
  q.hit->normal = normal;
  return distance;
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
  RayQuery query;
  query.colliders = &world.colliders();
  query.shapes = &world.shapes();
  query.origin = origin;
  query.dir = dir;
  query.maxDistance = maxDistance;
  query.layerMask = layerMask;
  query.triggers = triggers;
  query.hit = &hit;
  // The ray walks the broad phase's cells instead of looking at every collider.
  world.WalkRay(origin, dir, maxDistance, VisitRayCandidate, &query);
  return query.found;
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

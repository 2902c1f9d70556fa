#pragma once
// Physics: ray casts, overlap queries, ignored pairs and the contact rules.
//
// Contacts (detected after every fixed step, once FixedUpdate has run for everyone and the rigid
// bodies have moved):
// - Two colliders are in contact while both are enabled and active in the hierarchy, they are on
//   different game objects, their shapes overlap or touch, and the pair is not ignored. No rigid
//   body is needed.
// - When a pair comes into contact, both parties hear it once: OnTriggerEnter(other collider)
//   when either of them is a trigger, otherwise OnCollisionEnter(collision) with the other
//   collider, its object, a contact point and the other's velocity relative to this one's (rigid
//   bodies' velocities; 0 for colliders without one). Every enabled component of the collider's
//   object receives it (through Engine::SendTriggerEnter / SendCollisionEnter, which catch and
//   log exceptions per component). The party created first hears it first.
// - A pair is reported again only after it stopped being in contact (separated, or one side was
//   disabled, deactivated or ignored for a while) and came back.
// - New contacts of one step are reported in creation order of the pairs (the earlier-created
//   collider of each pair, then the later one), so a seeded run is reproducible.
// - IgnoreCollision(a, b) takes the pair out of contacts for good: across deactivation, reuse
//   from a pool and re-enabling, until IgnoreCollision(a, b, false) or either collider is
//   destroyed. It does not hide either from ray casts.
//
// Ray casts and overlaps see enabled colliders on active objects whose layer is in the mask.
// Triggers are seen unless QueryTriggerInteraction::Ignore is passed (or queriesHitTriggers is
// off and UseGlobal is passed). A ray that starts inside a collider does not hit that collider,
// so a shot from inside the shooter's own body volume reaches what is in front.
//
// The world is steady-state allocation free: its vectors keep their capacity between steps.

#include <cstdint>
#include <span>

#include "engine/physics/collider.h"
#include "engine/math/math.h"

namespace fieldops {

class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction : unsigned char { UseGlobal, Ignore, Collide };

struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction.normalized() * distance; }
};

/// The nearest collider a ray met.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;   // where the ray entered the shape, in world space
  Vector3 normal;  // outward surface normal there
  float distance = 0.0f;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
  /// The tag of the collider's object; empty when there is no hit.
  std::string_view tag() const;
};

class Physics {
 public:
  static constexpr std::int32_t kIgnoreRaycastLayer = 1 << 2;
  static constexpr std::int32_t kAllLayers = ~0;
  /// Every layer except layer 2, "Ignore Raycast".
  static constexpr std::int32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayer;

  /// The nearest hit along the ray within maxDistance; ties go to the collider created first.
  /// A zero direction or a negative distance hits nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity,
                      std::int32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      std::int32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }

  /// Colliders touching the ball, in creation order, written into `results` (at most its size).
  /// Returns how many were written.
  static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                   std::int32_t layerMask = kAllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Takes the pair out of contacts (or puts it back with ignore = false). A collider paired
  /// with itself is ignored silently.
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);

  /// Acceleration of bodies that use gravity (default 9.81 down).
  static Vector3 gravity();
  static void SetGravity(Vector3 g);

  /// Whether UseGlobal queries see triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  /// Colliders in the world (awake and not destroyed) and pairs in contact after the last step;
  /// for tests and the terminal front end.
  static int colliderCount();
  static int contactCount();
};

}  // namespace fieldops

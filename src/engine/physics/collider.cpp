/*
 * Keeps colliders enrolled in the physics world and computes their world-space geometry. Awake
 * registers, the destructor forgets, and setters that alter the shape call Reshape to refresh the
 * world's stored copy. The world-space getters work from the transform chain instead of that copy.
 */
#include "engine/physics/collider.h"

#include "engine/physics/box_collider.h"
#include "engine/objects/game_object.h"
#include "engine/internal/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/objects/transform.h"

namespace fieldops {

Collider::~Collider() { detail::PhysicsWorld::Get().Forget(*this); }

void Collider::Awake() { detail::PhysicsWorld::Get().Register(*this); }

void Collider::SetCenter(Vector3 c) {
  center_ = c;
  // Does nothing before Awake has registered the collider; Register takes the shape then.
  detail::PhysicsWorld::Get().Reshape(*this);
}

Vector3 Collider::worldCenter() const { return transform().TransformPoint(center_); }

Bounds Collider::bounds() const {
  const detail::ShapeOf s = detail::ShapeOf::From(*this);
  // Extents are half sizes and Bounds takes the full size, hence the doubling.
  return Bounds(s.center, s.extents * 2.0f);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

void SphereCollider::SetRadius(float radius) {
  radius_ = radius > 0.0f ? radius : 0.0f;
  detail::PhysicsWorld::Get().Reshape(*this);
}

float SphereCollider::worldRadius() const {
  const Vector3 s = transform().lossyScale();
  // The largest axis wins, so the shape stays a sphere: radius 0.5 under scale (1, -3, 2) gives
  // 1.5.
  return radius_ * Mathf::Max(Mathf::Abs(s.x), Mathf::Max(Mathf::Abs(s.y), Mathf::Abs(s.z)));
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = {Mathf::Max(size.x, 0.0f), Mathf::Max(size.y, 0.0f), Mathf::Max(size.z, 0.0f)};
  detail::PhysicsWorld::Get().Reshape(*this);
}

Vector3 BoxCollider::worldExtents() const {
  const Vector3 s = transform().lossyScale();
  return {size_.x * Mathf::Abs(s.x) * 0.5f, size_.y * Mathf::Abs(s.y) * 0.5f,
          size_.z * Mathf::Abs(s.z) * 0.5f};
}

}  // namespace fieldops

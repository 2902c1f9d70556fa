#pragma once
// Collider: the base of the physics shapes (SphereCollider, BoxCollider). A collider takes part
// in contacts and ray casts while it is enabled and its object active in the hierarchy; it joins
// the physics world when it is first awoken, so colliders on templates never take part.
//
// Shapes are evaluated in world space at every query: the centre goes through the object's
// transform (position, rotation and scale of the whole parent chain), sizes are scaled by the
// world scale. Boxes stay aligned with the world axes whatever the object's rotation: the
// headless game needs hit zones, pickup volumes and floors, not tumbling crates, and axis-aligned
// tests are exact and cheap.
//
// Contacts are described in engine/physics/physics.h.

#include <cstdint>

#include "engine/math/bounds.h"
#include "engine/objects/component.h"
#include "engine/physics/world_membership.h"

namespace fieldops {

class Rigidbody;

namespace detail {
class PhysicsWorld;
}

class Collider : public Component {
 public:
  enum class Shape : unsigned char { Sphere, Box };

  ~Collider() override;

  Shape shape() const { return shape_; }

  /// A trigger reports OnTriggerEnter to both parties and is passed through; otherwise a contact
  /// reports OnCollisionEnter.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on) { isTrigger_ = on; }

  /// The shape's centre in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

  /// The world-space box around the shape.
  Bounds bounds() const;
  /// The centre in world space.
  Vector3 worldCenter() const;

  /// The Rigidbody on this object or the nearest parent that has one; null when none.
  Rigidbody* attachedRigidbody() const;

  /// Position in creation order among all colliders; what every physics iteration sorts by.
  std::uint64_t creationIndex() const { return creationIndex_.value; }

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  Collider(const Collider& other) = default;

  void Awake() override;

 private:
  friend class detail::PhysicsWorld;

  Shape shape_;
  bool isTrigger_ = false;
  Vector3 center_;
  detail::CreationIndex creationIndex_;
  detail::WorldMembership membership_;
};

}  // namespace fieldops

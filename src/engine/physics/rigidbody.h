#pragma once
// Rigidbody: gives an object a velocity that the physics step integrates after every fixed
// step's FixedUpdate (before contacts are detected). There is no collision response: bodies pass
// through each other and report contacts, which is all the game needs (hit zones, pickups,
// thrown grenades that explode on a timer). For the same reason gravity is off by default;
// a body with gravity falls until something stops it.
//
// A kinematic body is moved only by code (Transform or MovePosition) and ignores forces and its
// velocity.

#include <cstdint>

#include "engine/objects/component.h"
#include "engine/physics/world_membership.h"

namespace fieldops {

namespace detail {
class PhysicsWorld;
}

enum class ForceMode : unsigned char {
  Force,           // mass-dependent, applied over the next fixed step
  Acceleration,    // mass-independent, over the next fixed step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 v) { velocity_ = v; }

  /// Kilograms; values that are not positive are refused with std::invalid_argument.
  float mass() const { return mass_; }
  void SetMass(float mass);

  /// Linear damping per second (0: none); negative values count as 0.
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag > 0.0f ? drag : 0.0f; }

  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on) { isKinematic_ = on; }

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on) { useGravity_ = on; }

  /// Adds a force for the next fixed step (Force, Acceleration) or changes the velocity at once
  /// (Impulse, VelocityChange). Ignored on kinematic bodies.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  /// Moves the object to a world position (for kinematic bodies driven by code).
  void MovePosition(Vector3 position);

  /// Ends all motion: velocity and pending forces become 0.
  void Stop();

  /// Position in creation order among all bodies; the order in which they are integrated.
  std::uint64_t creationIndex() const { return creationIndex_.value; }

 protected:
  void Awake() override;

 private:
  friend class detail::PhysicsWorld;

  /// One fixed step of `dt` seconds.
  void Integrate(float dt, Vector3 gravity);

  Vector3 velocity_;
  Vector3 pendingAcceleration_;  // from Force and Acceleration, cleared by each step
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  bool isKinematic_ = false;
  bool useGravity_ = false;
  detail::CreationIndex creationIndex_;
  detail::WorldMembership membership_;
};

}  // namespace fieldops

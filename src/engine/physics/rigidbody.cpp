/*
 * Turns forces into movement, one fixed step at a time. Force and Acceleration gather in
 * pendingAcceleration_ until Integrate spends them, while Impulse and VelocityChange alter
 * velocity_ straight away. Awake enters the body into the physics world and the destructor takes
 * it out.
 */
#include "engine/physics/rigidbody.h"

#include <stdexcept>

#include "engine/internal/physics_world.h"
#include "engine/objects/transform.h"

namespace fieldops {

Rigidbody::~Rigidbody() { detail::PhysicsWorld::Get().Forget(*this); }

void Rigidbody::Awake() { detail::PhysicsWorld::Get().Register(*this); }

void Rigidbody::SetMass(float mass) {
  // The negated comparison also refuses NaN, which `mass <= 0` would let through; AddForce divides
  // by mass_.
  if (!(mass > 0.0f) || mass == Mathf::Infinity) {
    throw std::invalid_argument("Rigidbody mass must be positive and finite");
  }
  mass_ = mass;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force / mass_;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
}

void Rigidbody::MovePosition(Vector3 position) { transform().SetPosition(position); }

void Rigidbody::Stop() {
  velocity_ = Vector3::zero();
  pendingAcceleration_ = Vector3::zero();
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
  if (isKinematic_) {
    // Forces queued before the body became kinematic are dropped here, or they would kick in once
    // it is dynamic again.
    pendingAcceleration_ = Vector3::zero();
    return;
  }
  Vector3 a = pendingAcceleration_;
  if (useGravity_) a += gravity;
  pendingAcceleration_ = Vector3::zero();
  velocity_ += a * dt;
  // Implicit damping: stable for any drag and step, never reverses the motion.
  if (drag_ > 0.0f) velocity_ *= 1.0f / (1.0f + drag_ * dt);
  if (velocity_.sqrMagnitude() == 0.0f) return;
  Transform& t = transform();
  t.SetPosition(t.position() + velocity_ * dt);
}

}  // namespace fieldops

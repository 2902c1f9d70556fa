#pragma once
// SphereCollider: a ball around the collider's centre. The world radius is the radius times the
// largest absolute component of the object's world scale.

#include "engine/physics/collider.h"

namespace fieldops {

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  explicit SphereCollider(float radius) : Collider(Shape::Sphere) { SetRadius(radius); }

  float radius() const { return radius_; }
  /// Negative radii count as 0.
  void SetRadius(float radius);

  float worldRadius() const;

 private:
  float radius_ = 0.5f;
};

}  // namespace fieldops

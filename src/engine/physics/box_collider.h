#pragma once
// BoxCollider: a box around the collider's centre, aligned with the world axes (see
// engine/physics/collider.h). The world size is the size times the absolute world scale per axis.

#include "engine/physics/collider.h"

namespace fieldops {

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  explicit BoxCollider(Vector3 size) : Collider(Shape::Box) { SetSize(size); }

  Vector3 size() const { return size_; }
  /// Negative components count as 0.
  void SetSize(Vector3 size);

  /// Half the world size along each axis.
  Vector3 worldExtents() const;

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace fieldops

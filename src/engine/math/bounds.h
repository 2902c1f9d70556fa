#pragma once
// Bounds: an axis-aligned box in world space, the shape every collider reports for quick tests.

#include "engine/math/math.h"

namespace fieldops {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis, never negative

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  /// Touching faces count: colliders that merely touch are in contact.
  bool Intersects(const Bounds& o) const {
    return Mathf::Abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           Mathf::Abs(center.y - o.center.y) <= extents.y + o.extents.y &&
           Mathf::Abs(center.z - o.center.z) <= extents.z + o.extents.z;
  }
  bool Contains(Vector3 p) const {
    return Mathf::Abs(p.x - center.x) <= extents.x && Mathf::Abs(p.y - center.y) <= extents.y &&
           Mathf::Abs(p.z - center.z) <= extents.z;
  }
  /// The point of the box nearest to `p` (p itself when inside).
  Vector3 ClosestPoint(Vector3 p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
  }
};

}  // namespace fieldops

#pragma once
// Angle wrapping for rotations that accumulate without bound (spinning props, compass headings).

#include <cmath>

#include "engine/math/math.h"

namespace fieldops {

class FloatExtensions {
 public:
  /// The angle wrapped into [0, 360).
  static float rotationNormalizedDeg(float rotation) { return Wrap(rotation, 360.0f); }
  /// The angle wrapped into [0, 2*pi).
  static float rotationNormalizedRad(float rotation) { return Wrap(rotation, 2.0f * Mathf::PI); }

 private:
  static float Wrap(float rotation, float fullTurn) {
    float r = std::fmod(rotation, fullTurn);  // keeps the sign of `rotation`
    if (r < 0.0f) {
      r += fullTurn;
      // A tiny negative remainder plus a full turn rounds to the full turn itself, which lies
      // outside the range callers index with; it is the same angle as 0.
      if (r >= fullTurn) r = 0.0f;
    }
    return r;
  }
};

}  // namespace fieldops

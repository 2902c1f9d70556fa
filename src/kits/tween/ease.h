#pragma once
// Ease: the shape of a tween's progress over its duration.

namespace fieldops {

enum class Ease : unsigned char {
  Linear,
  InQuad,
  OutQuad,  // fast start, gentle stop: the usual choice for panels sliding in
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
};

/// Eased progress for linear progress `t`, clamped to 0..1; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace fieldops

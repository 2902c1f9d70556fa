#pragma once
// CanvasScaler: how a root canvas's layout units map to screen pixels. Screens are authored at
// `referenceResolution`; ScaleWithScreenSize fits that to the actual screen, blending between
// fitting the width (matchWidthOrHeight 0) and the height (1) on a logarithmic scale, so a wider
// phone held in landscape with match height keeps every control's size and moves the
// edge-anchored ones out to its edges. ConstantPixelSize uses `scaleFactor` as it is.
//
// A root canvas without a scaler uses one pixel per unit.

#include "engine/objects/component.h"
#include "engine/math/math.h"

namespace fieldops {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode : unsigned char { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  /// 0 fits the width, 1 the height; values between blend. Clamped to 0..1.
  float matchWidthOrHeight = 1.0f;
  /// Pixels per unit in ConstantPixelSize mode.
  float scaleFactor = 1.0f;

  CanvasScaler() = default;

  /// Pixels per layout unit on a screen of this size. Always positive and finite: a reference
  /// side or factor that is not a positive number counts as 1 pixel per unit.
  float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

}  // namespace fieldops

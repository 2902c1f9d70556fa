/*
 * Computes pixels per layout unit, falling back to 1 whenever an input or the result is not
 * positive and finite.
 */
#include "engine/widgets/canvas_scaler.h"

#include <cmath>

namespace fieldops {

namespace {
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
}  // namespace

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return Positive(scaleFactor) ? scaleFactor : 1.0f;
  if (!Positive(referenceResolution.x) || !Positive(referenceResolution.y) || !Positive(screenWidth) ||
      !Positive(screenHeight)) {
    return 1.0f;
  }
  const float match = std::isnan(matchWidthOrHeight) ? 1.0f : Mathf::Clamp01(matchWidthOrHeight);
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  // With a 1920x1080 reference and a 3840x1080 screen the logs are 1 and 0: match 0 gives 2, match
  // 0.5 about 1.41, match 1 gives 1.
  const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
  return Positive(scale) ? scale : 1.0f;
}

}  // namespace fieldops

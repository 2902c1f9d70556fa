/*
 * Stores fill amounts as 0..1, testing for NaN before clamping.
 */
#include "engine/widgets/image.h"

#include <cmath>

namespace fieldops {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

}  // namespace fieldops

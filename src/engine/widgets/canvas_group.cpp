#include "engine/widgets/canvas_group.h"

#include <cmath>

namespace fieldops {

void CanvasGroup::SetAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  const float before = alpha_;
  alpha_ = Mathf::Clamp01(alpha);
  // A fully transparent group hides its subtree from what the screen lists.
  if ((before <= 0.0f) != (alpha_ <= 0.0f)) detail::LayoutChanged();
}

}  // namespace fieldops

#include "engine/widgets/canvas_group.h"

#include <cmath>

namespace fieldops {

void CanvasGroup::SetAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  alpha_ = Mathf::Clamp01(alpha);
}

}  // namespace fieldops

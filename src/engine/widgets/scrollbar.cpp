/*
 * Every value change goes through Apply, which clamps, snaps and then notifies.
 */
#include "engine/widgets/scrollbar.h"

#include <cmath>

namespace fieldops {

void Scrollbar::Apply(float v, bool notify) {
  if (std::isnan(v)) return;
  v = Mathf::Clamp01(v);
  if (numberOfSteps_ > 1) {
    const float steps = static_cast<float>(numberOfSteps_ - 1);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
    v = std::round(v * steps) / steps;
  }
  // Compared after snapping, so a drag within one step notifies nobody.
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float value) { Apply(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Apply(value, false); }

void Scrollbar::SetSize(float size) {
  if (std::isnan(size)) return;
  size_ = Mathf::Clamp01(size);
}

void Scrollbar::SetNumberOfSteps(int steps) {
  numberOfSteps_ = steps < 0 ? 0 : steps;
  // Snaps the current value to the new steps, notifying if it moves.
  Apply(value_, true);
}

bool Scrollbar::Drag(float value) {
  if (!AcceptsInput()) return false;
  SetValue(value);
  return true;
}

}  // namespace fieldops

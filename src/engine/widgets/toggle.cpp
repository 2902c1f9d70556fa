/*
 * A tap must pass AcceptsInput; SetIsOn then stores the flag before notifying listeners.
 */
#include "engine/widgets/toggle.h"

namespace fieldops {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

bool Toggle::Press() {
  if (!AcceptsInput()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace fieldops

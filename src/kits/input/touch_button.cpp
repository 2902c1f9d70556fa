#include "kits/input/touch_button.h"

#include "kits/input/touch_input.h"

namespace fieldops {

bool TouchButton::Press() {
  if (!isActiveAndEnabled()) return false;
  TouchInput::SetButton(buttonName, true);
  return true;
}

bool TouchButton::Release() {
  if (!isActiveAndEnabled()) return false;
  TouchInput::SetButton(buttonName, false);
  return true;
}

bool TouchButton::Tap() {
  if (!isActiveAndEnabled()) return false;
  TouchInput::TapButton(buttonName);
  return true;
}

bool TouchButton::isHeld() const { return TouchInput::GetButton(buttonName); }
bool TouchButton::wentDown() const { return TouchInput::GetButtonDown(buttonName); }
bool TouchButton::cameUp() const { return TouchInput::GetButtonUp(buttonName); }

void TouchButton::OnDisable() {
  if (TouchInput::GetButton(buttonName)) TouchInput::SetButton(buttonName, false);
}

}  // namespace fieldops

/*
 * Feeds a named button of TouchInput from pointer events or from direct calls, and reads its state
 * back from there. The component itself remembers only whether a pointer is down and since which
 * frame.
 */
#include "kits/input/touch_button.h"

#include "engine/time/time.h"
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

void TouchButton::OnPointerDown(const PointerEventData& data) {
  (void)data;
  pointerHeld_ = true;
  downFrame_ = Time::frameCount();
  TouchInput::SetButton(buttonName, true);
}

void TouchButton::OnPointerUp(const PointerEventData& data) {
  (void)data;
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  // Down and up within one frame go in as a tap instead of a plain release; a press in frame 10
  // released in frame 12 takes the other branch.
  if (downFrame_ == Time::frameCount()) {
    TouchInput::TapButton(buttonName);
  } else {
    TouchInput::SetButton(buttonName, false);
  }
}

void TouchButton::OnDisable() {
  // Also a press fed this moment and not yet seen by a frame.
  if (pointerHeld_ || TouchInput::GetButton(buttonName)) TouchInput::SetButton(buttonName, false);
  pointerHeld_ = false;
}

}  // namespace fieldops

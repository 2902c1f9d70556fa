#include "content/touch_input_feed.h"

#include "kits/input/touch_input.h"
#include "kits/shooter/input_control.h"

namespace fieldops {

void TouchInputFeed::Awake() {
  if (!inputControl) inputControl = GetComponent<InputControl>();
}

void TouchInputFeed::Update() {
  InputControl* input = inputControl.get();
  if (input == nullptr) return;
  if (TouchInput::GetButtonDown(grenadeButton)) input->grenadeHold = true;
  if (TouchInput::GetButtonUp(grenadeButton)) input->grenadeHold = false;
  const Vector2 stick = TouchInput::lookStick();
  if (stick.x != lastStick_.x || stick.y != lastStick_.y) {
    input->touchLookX = stick.x;
    input->touchLookY = stick.y;
    lastStick_ = stick;
  }
}

}  // namespace fieldops

/*
 * Each frame compares the touch buttons, sticks and swipe axes with what was last passed on, and
 * writes to the InputControl only where something changed.
 */
#include "content/touch_input_feed.h"

#include "kits/input/touch_input.h"
#include "kits/shooter/input_control.h"

namespace fieldops {

namespace {

void Follow(const std::string& button, bool& hold) {
  // Between the two edges neither line runs and the hold keeps its value; if both edges fall in
  // one frame, the release wins because it is tested last.
  if (TouchInput::GetButtonDown(button)) hold = true;
  if (TouchInput::GetButtonUp(button)) hold = false;
}

bool Differs(Vector2 a, Vector2 b) { return a.x != b.x || a.y != b.y; }

}  // namespace

void TouchInputFeed::Awake() {
  if (!inputControl) inputControl = GetComponent<InputControl>();
}

void TouchInputFeed::Update() {
  InputControl* input = inputControl.get();
  if (input == nullptr) return;
  Follow(fireButton, input->fireHold);
  Follow(zoomButton, input->zoomHold);
  Follow(reloadButton, input->reloadHold);
  Follow(grenadeButton, input->grenadeHold);

  const Vector2 look = TouchInput::lookStick();
  if (Differs(look, lastLookStick_)) {
    input->touchLookX = look.x;
    input->touchLookY = look.y;
    lastLookStick_ = look;
  }
  const Vector2 move = TouchInput::moveStick();
  if (Differs(move, lastMoveStick_)) {
    input->moveX = move.x;
    input->moveY = move.y;
    lastMoveStick_ = move;
  }
  const float swipeX = TouchInput::GetAxis("Mouse X");
  const float swipeY = TouchInput::GetAxis("Mouse Y");
  if (swipeX != 0.0f || swipeY != 0.0f) {
    input->rawLookX = swipeX;
    input->rawLookY = swipeY;
    swiped_ = true;
  } else if (swiped_) {
    // Written once after a swipe ends; without it the last swipe's delta would stay in the reader.
    input->rawLookX = input->rawLookY = 0.0f;
    swiped_ = false;
  }
}

void TouchInputFeed::OnDisable() {
  lastLookStick_ = lastMoveStick_ = Vector2{};
  swiped_ = false;
}

}  // namespace fieldops

/*
 * Turns held buttons into one-frame presses by comparing each with its state at the previous
 * update, and combines the two look inputs.
 */
#include "kits/shooter/input_control.h"

#include "kits/shooter/shooter_hooks.h"

namespace fieldops {

void InputControl::Update() {
  const float sensitivity = ShooterHooks::LookSensitivity();
  lookX = rawLookX + touchLookX * sensitivity;
  lookY = rawLookY + touchLookY * sensitivity;
  firePress = fireHold && !fireWas_;
  zoomPress = zoomHold && !zoomWas_;
  grenadePress = grenadeHold && !grenadeWas_;
  reloadPress = reloadHold && !reloadWas_;
  fireWas_ = fireHold;
  zoomWas_ = zoomHold;
  grenadeWas_ = grenadeHold;
  reloadWas_ = reloadHold;
}

// The previous-frame flags are left alone, so a button held before the release and held again
// before the next Update() does not count as a new press.
void InputControl::ReleaseAll() {
  moveX = moveY = 0.0f;
  rawLookX = rawLookY = touchLookX = touchLookY = 0.0f;
  fireHold = zoomHold = grenadeHold = reloadHold = false;
  firePress = zoomPress = grenadePress = reloadPress = false;
}

}  // namespace fieldops

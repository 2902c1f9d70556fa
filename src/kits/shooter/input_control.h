#pragma once
// InputControl: the player's controls as plain values. Whoever drives the player writes the held
// state (the touch-input kit, the terminal front end, the autoplay bot, a test); the player
// character and its weapons read it. Presses are worked out here from the held state, so every
// reader sees a press exactly once, in the frame after it began, whatever their update order.
//
// Look: every frame `lookX`/`lookY` = raw look axes + touch look-stick input × the game's look
// sensitivity (ShooterHooks::LookSensitivity).

#include "engine/objects/component.h"

namespace fieldops {

class InputControl : public Component {
 public:
  // --- Written by the driver ---
  /// Horizontal (sideways, right positive) and vertical (forward positive) move input, -1..1.
  float moveX = 0.0f;
  float moveY = 0.0f;
  /// Raw look axes (degrees of turn this frame, as a mouse gives them).
  float rawLookX = 0.0f;
  float rawLookY = 0.0f;
  /// Touch look-stick input, scaled by the look sensitivity.
  float touchLookX = 0.0f;
  float touchLookY = 0.0f;
  bool fireHold = false;
  bool zoomHold = false;
  bool grenadeHold = false;
  bool reloadHold = false;

  // --- Worked out every frame ---
  float lookX = 0.0f;
  float lookY = 0.0f;
  bool firePress = false;
  bool zoomPress = false;
  bool grenadePress = false;
  bool reloadPress = false;

  /// Lets go of everything (the driver stopped, the player died).
  void ReleaseAll();

 protected:
  void Update() override;

 private:
  bool fireWas_ = false;
  bool zoomWas_ = false;
  bool grenadeWas_ = false;
  bool reloadWas_ = false;
};

}  // namespace fieldops

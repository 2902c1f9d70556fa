#pragma once
// Operating a control of the screen model as a finger does: a tap on a button, toggle, link or
// touch control, a drag of a slider. The press goes to where the control is on the screen, so a
// control under a panel is not reached and the refusal names what covers it.

#include <string>

#include "view/screen_model.h"

namespace fieldops {

struct PressResult {
  bool ok = false;
  /// Why it was refused, to follow the control's name: "is covered by PausePanel", "does not take
  /// a press now".
  std::string why;
};

PressResult PressModelControl(const ModelControl& control);
/// A tap on `widget` (a Button, Toggle or touch control) where it is on the screen, for callers
/// that hold the widget rather than a model entry (the bot).
PressResult PressWidget(Component& widget);
/// Drags a slider to `value`.
PressResult DragModelSlider(const ModelControl& control, float value);
/// A swipe over several frames, as a thumb makes it: TouchModelControl puts finger `finger` down
/// on `control` where it shows (with the refusals of a press), SlideFinger moves it by `delta`
/// pixels (what scrolls under the control follows it), LiftFinger lifts it where it is; a finger
/// that scrolled something taps nothing as it lifts.
PressResult TouchModelControl(const ModelControl& control, int finger);
bool SlideFinger(int finger, Vector2 delta);
void LiftFinger(int finger);

}  // namespace fieldops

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
/// A swipe that starts on `control` and moves `delta` pixels in `steps` even moves before the
/// finger lifts: it scrolls the list the control lies in (a row of level buttons).
PressResult SwipeFromModelControl(const ModelControl& control, Vector2 delta, int steps);

}  // namespace fieldops

#include "view/control_press.h"

#include "engine/widgets/button.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "kits/input/touch_button.h"
#include "kits/links/text_with_links.h"
#include "view/covering_panel.h"

namespace fieldops {

namespace {

/// The pointer a slider is dragged with: apart from the router's taps and the hands' pointers.
constexpr int kSliderPointer = 900;

PressResult Refused(std::string why) { return PressResult{false, std::move(why)}; }

/// Whether `go` or something under it can catch a press: an image or text with a rectangle of
/// its own and raycastTarget on (what the router hits).
bool HasPressArea(const GameObject& go) {
  if (go.GetComponent<RectTransform>() != nullptr) {
    for (int i = 0, n = go.componentCount(); i < n; ++i) {
      const Component& c = go.GetComponentAt(i);
      if (c.IsExactly<Image>() && static_cast<const Image&>(c).raycastTarget()) return true;
      if (c.IsExactly<Text>() && static_cast<const Text&>(c).raycastTarget()) return true;
    }
  }
  for (int i = 0; i < go.childCount(); ++i) {
    if (HasPressArea(go.GetChildObject(i))) return true;
  }
  return false;
}

/// A widget of a screen that was not laid out (nothing of it can catch a press: a test's
/// stand-in screen) has no place to be pressed at; it is pressed directly, as its own press
/// would. Covered it still is not: that is asked of the router first.
bool NotLaidOut(const Component& widget) { return !HasPressArea(widget.gameObject()); }

bool PressDirectly(Component& widget) {
  if (widget.IsExactly<Button>()) return static_cast<Button&>(widget).Press();
  if (widget.IsExactly<Toggle>()) return static_cast<Toggle&>(widget).Press();
  if (widget.IsExactly<TouchButton>()) return static_cast<TouchButton&>(widget).Tap();
  return false;
}

PressResult FromRouter(const PointerRouter::Result& result, Component& widget) {
  using Outcome = PointerRouter::Outcome;
  switch (result.outcome) {
    case Outcome::Pressed:
      return PressResult{true, {}};
    case Outcome::Covered:
      if (const GameObject* cover = PointerRouter::current().CoveringObject(widget)) {
        return Refused("is covered by " + DescribeCover(*cover, widget.gameObject()));
      }
      return Refused("is covered by " + result.coveredBy);
    case Outcome::NotInteractable:
      return Refused("does not take a press now");
    case Outcome::Missed:
    case Outcome::NotShown:
      if (NotLaidOut(widget)) {
        if (PressDirectly(widget)) return PressResult{true, {}};
        return Refused("does not take a press now");
      }
      return Refused("is not on the screen");
    case Outcome::NoControl:
    case Outcome::NotHeld:
      break;
  }
  return Refused("is not reached by a press there");
}

}  // namespace

PressResult PressWidget(Component& widget) {
  return FromRouter(PointerRouter::current().PressControl(widget), widget);
}

PressResult PressModelControl(const ModelControl& control) {
  Component* target = control.widget.get();
  if (target == nullptr) return Refused("is gone from the screen");
  switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::Toggle:
    case ControlKind::Touch:
      return PressWidget(*target);
    case ControlKind::Link: {
      // A link is a stretch of words inside a text: the text must be reachable where it is.
      if (const GameObject* cover = PointerRouter::current().CoveringObject(*target)) {
        return Refused("is covered by " + DescribeCover(*cover, target->gameObject()));
      }
      if (!static_cast<TextWithLinks*>(target)->ClickLink(control.linkName)) return Refused("does not take a press now");
      return PressResult{true, {}};
    }
    case ControlKind::Slider:
      return Refused("is a slider: drag it to a value");
    case ControlKind::Input:
      return Refused("is a text field");
  }
  return Refused("does not take a press now");
}

PressResult DragModelSlider(const ModelControl& control, float value) {
  if (control.kind != ControlKind::Slider) return Refused("is no slider");
  Component* target = control.widget.get();
  if (target == nullptr || !target->IsExactly<Slider>()) return Refused("is gone from the screen");
  auto& slider = static_cast<Slider&>(*target);
  if (NotLaidOut(slider)) {
    if (!slider.Drag(value)) return Refused("does not take a drag now");
    return PressResult{true, {}};
  }
  // A finger lands on the slider's centre and slides to the value's place, then lifts.
  PointerRouter& router = PointerRouter::current();
  const PointerRouter::Result down = router.HoldControl(slider, kSliderPointer);
  if (!down.pressed()) return FromRouter(down, slider);
  const Vector2 centre = PointerRouter::CentreOf(slider);
  router.PointerMove(kSliderPointer, {slider.ScreenXFor(value), centre.y});
  router.PointerUp(kSliderPointer, {slider.ScreenXFor(value), centre.y});
  return PressResult{true, {}};
}

PressResult TouchModelControl(const ModelControl& control, int finger) {
  Component* target = control.widget.get();
  if (target == nullptr) return Refused("is gone from the screen");
  if (NotLaidOut(*target)) return Refused("is not on the screen to touch");
  return FromRouter(PointerRouter::current().HoldControl(*target, finger), *target);
}

bool SlideFinger(int finger, Vector2 delta) { return PointerRouter::current().DragPointer(finger, delta).pressed(); }

void LiftFinger(int finger) {
  PointerRouter& router = PointerRouter::current();
  if (router.IsDown(finger)) router.PointerUp(finger, router.PositionOf(finger));
}

}  // namespace fieldops

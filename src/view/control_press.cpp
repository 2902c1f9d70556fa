#include "view/control_press.h"

#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/slider.h"
#include "engine/toggle.h"
#include "kits/input/touch_button.h"
#include "kits/links/text_with_links.h"

namespace fieldops {

namespace {

PressResult Refused(std::string why) { return PressResult{false, std::move(why)}; }

}  // namespace

PressResult PressModelControl(const ModelControl& control) {
  Component* target = control.widget.get();
  if (target == nullptr) return Refused("is gone from the screen");
  if (!control.coveredBy.empty()) return Refused("is covered by " + control.coveredBy);
  bool pressed = false;
  switch (control.kind) {
    case ControlKind::Button:
      pressed = static_cast<Button*>(target)->Press();
      break;
    case ControlKind::Toggle:
      pressed = static_cast<Toggle*>(target)->Press();
      break;
    case ControlKind::Link:
      pressed = static_cast<TextWithLinks*>(target)->ClickLink(control.linkName);
      break;
    case ControlKind::Touch:
      pressed = static_cast<TouchButton*>(target)->Tap();
      break;
    case ControlKind::Slider:
      return Refused("is a slider: drag it to a value");
    case ControlKind::Input:
      return Refused("is a text field");
  }
  if (!pressed) return Refused("does not take a press now");
  return PressResult{true, {}};
}

PressResult PressWidget(Component& widget) {
  bool pressed = false;
  if (auto* button = dynamic_cast<Button*>(&widget)) {
    pressed = button->Press();
  } else if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
    pressed = toggle->Press();
  } else if (auto* touch = dynamic_cast<TouchButton*>(&widget)) {
    pressed = touch->Tap();
  }
  if (!pressed) return Refused("does not take a press now");
  return PressResult{true, {}};
}

PressResult DragModelSlider(const ModelControl& control, float value) {
  if (control.kind != ControlKind::Slider) return Refused("is no slider");
  auto* slider = dynamic_cast<Slider*>(control.widget.get());
  if (slider == nullptr) return Refused("is gone from the screen");
  if (!control.coveredBy.empty()) return Refused("is covered by " + control.coveredBy);
  if (!slider->Drag(value)) return Refused("does not take a drag now");
  return PressResult{true, {}};
}

}  // namespace fieldops

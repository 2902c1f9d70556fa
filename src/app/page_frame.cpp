/*
 * Turns a screen snapshot into the JSON model: the scene, one object per control in snapshot
 * order, then the texts. The order matters, since ControlKey numbers controls of the same name by
 * their position.
 */
#include "app/page_frame.h"

#include <nlohmann/json.hpp>

#include "app/screen_snapshot.h"

namespace fieldops {

namespace {

const char* KindName(ScreenControl::Kind kind) {
  switch (kind) {
    case ScreenControl::Kind::Button:
      return "button";
    case ScreenControl::Kind::Toggle:
      return "toggle";
    case ScreenControl::Kind::Slider:
      return "slider";
    case ScreenControl::Kind::Link:
      return "link";
    case ScreenControl::Kind::TouchButton:
      return "touch";
  }
  // A kind without a case above is presented as a plain button.
  return "button";
}

}  // namespace

// `index` must be within screen.controls. The key is the object name, then "#" and the link name
// if there is one, then "~" and a number from the second match on: three controls named Buy give
// Buy, Buy~2 and Buy~3. Only earlier controls are counted, so a key can shift when an earlier twin
// appears or goes.
std::string ControlKey(const ScreenSnapshot& screen, std::size_t index) {
  const ScreenControl& control = screen.controls[index];
  std::string key = control.objectName;
  if (!control.linkName.empty()) key += "#" + control.linkName;
  int same = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const ScreenControl& before = screen.controls[i];
    if (before.objectName == control.objectName && before.linkName == control.linkName) ++same;
  }
  if (same > 0) key += "~" + std::to_string(same + 1);
  return key;
}

std::string EncodeScreenModelJson(const ScreenSnapshot& screen) {
  nlohmann::json model;
  model["scene"] = screen.scene;
  nlohmann::json controls = nlohmann::json::array();
  for (std::size_t i = 0; i < screen.controls.size(); ++i) {
    const ScreenControl& control = screen.controls[i];
    controls.push_back({{"key", ControlKey(screen, i)},
                        {"name", control.objectName},
                        {"label", control.label},
                        {"kind", KindName(control.kind)},
                        {"enabled", control.pressable}});
  }
  model["controls"] = std::move(controls);
  nlohmann::json texts = nlohmann::json::array();
  for (const std::string& text : screen.texts) texts.push_back({{"text", text}});
  model["texts"] = std::move(texts);
  // Bytes that are not UTF-8 are replaced, where the default setting would throw.
  return model.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace fieldops

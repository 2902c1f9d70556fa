#include "view/screen_geometry.h"

#include "engine/control_label.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"

namespace fieldops {

ScreenSize LayoutScreenSize() { return {Screen::width(), Screen::height()}; }

ScreenRect ModelRectOf(const GameObject& go) {
  if (go.GetComponent<RectTransform>() == nullptr) return {};
  const Rect r = ScreenRectOf(go);
  return {r.x, r.y, r.width, r.height};
}

void AppendCoveringName(const Component&, const ScreenRect&, std::string&) {}

void AppendCaptionOf(const GameObject& go, std::string& out) {
  if (const ControlLabel* label = go.GetComponent<ControlLabel>(); label != nullptr && !label->text.empty()) {
    out.append(label->text);
    return;
  }
  out.append(CaptionOf(go));
}

}  // namespace fieldops

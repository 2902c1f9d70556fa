/*
 * Answers the model's geometry questions from the engine's layout, the pointer router and the
 * caption components, turning missing data into an empty rectangle or no text.
 */
#include "view/screen_geometry.h"

#include "engine/widgets/control_label.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/screen.h"

namespace fieldops {

ScreenSize LayoutScreenSize() { return {Screen::width(), Screen::height()}; }

ScreenRect ModelRectOf(const GameObject& go) {
  if (go.GetComponentExactly<RectTransform>() == nullptr) return {};
  const Rect r = ScreenRectOf(go);
  return {r.x, r.y, r.width, r.height};
}

void AppendCoveringName(const Component& widget, const ScreenRect&, std::string& out) {
  // The router is reached only with an engine running, so without one nothing is appended.
  if (Engine::currentOrNull() == nullptr) return;
  if (const GameObject* cover = PointerRouter::current().CoveringObject(widget)) out.append(cover->name());
}

void AppendCaptionOf(const GameObject& go, std::string& out) {
  // A ControlLabel with text wins; an empty one falls through to the ValueCaption.
  if (const ControlLabel* label = go.GetComponentExactly<ControlLabel>(); label != nullptr && !label->text.empty()) {
    out.append(label->text);
    return;
  }
  if (const ValueCaption* caption = go.GetComponentExactly<ValueCaption>()) out.append(caption->caption);
}

}  // namespace fieldops

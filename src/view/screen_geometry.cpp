#include "view/screen_geometry.h"

#include "engine/control_label.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pointer_router.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"

namespace fieldops {

ScreenSize LayoutScreenSize() { return {Screen::width(), Screen::height()}; }

namespace {

/// The first component of exactly class T on `go`: a pointer comparison per component, where
/// GetComponent's casts are too slow for a model built every frame.
template <class T>
const T* Exactly(const GameObject& go) {
  for (int i = 0, n = go.componentCount(); i < n; ++i) {
    const Component& c = go.GetComponentAt(i);
    if (c.IsExactly<T>()) return static_cast<const T*>(&c);
  }
  return nullptr;
}

}  // namespace

ScreenRect ModelRectOf(const GameObject& go) {
  if (Exactly<RectTransform>(go) == nullptr) return {};
  const Rect r = ScreenRectOf(go);
  return {r.x, r.y, r.width, r.height};
}

void AppendCoveringName(const Component& widget, const ScreenRect&, std::string& out) {
  if (Engine::currentOrNull() == nullptr) return;
  if (const GameObject* cover = PointerRouter::current().CoveringObject(widget)) out.append(cover->name());
}

void AppendCaptionOf(const GameObject& go, std::string& out) {
  if (const ControlLabel* label = Exactly<ControlLabel>(go); label != nullptr && !label->text.empty()) {
    out.append(label->text);
    return;
  }
  if (const ValueCaption* caption = Exactly<ValueCaption>(go)) out.append(caption->caption);
}

}  // namespace fieldops

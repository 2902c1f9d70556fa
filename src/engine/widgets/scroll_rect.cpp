#include "engine/widgets/scroll_rect.h"

#include <algorithm>

#include "engine/objects/game_object.h"
#include "engine/widgets/rect_transform.h"

namespace fieldops {

namespace {

/// Of a wished move (pixels) along one axis of content spanning `start` to `end`, the part that
/// keeps it over the viewport's `middle`; a content already off the middle is never pushed further.
float Clamped(float move, float start, float end, float middle) {
  const float most = std::max(middle - start, 0.0f);
  const float least = std::min(middle - end, 0.0f);
  return std::clamp(move, least, most);
}

}  // namespace

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* rect = content.get();
  if (rect == nullptr || !isActiveAndEnabled()) return;
  const Vector2 scale = PixelsPerUnitOf(gameObject());
  if (!(scale.x > 0.0f) || !(scale.y > 0.0f)) return;
  const Rect view = ScreenRectOf(gameObject());
  const Rect shown = ScreenRectOf(*rect);
  Vector2 move{0.0f, 0.0f};
  if (horizontal) move.x = Clamped(data.delta.x, shown.x, shown.x + shown.width, view.x + view.width * 0.5f);
  if (vertical) move.y = Clamped(data.delta.y, shown.y, shown.y + shown.height, view.y + view.height * 0.5f);
  if (move.x == 0.0f && move.y == 0.0f) return;
  // Screen y runs down, layout y up.
  const Vector2 at = rect->anchoredPosition();
  rect->SetAnchoredPosition({at.x + move.x / scale.x, at.y - move.y / scale.y});
}

}  // namespace fieldops

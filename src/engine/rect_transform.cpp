/*
 * Works out widget sizes from anchors on demand: rect() asks ParentSize, which calls the parent's
 * rect(), so a chain of stretched parents is resolved recursively with nothing cached.
 */
#include "engine/rect_transform.h"

#include "engine/game_object.h"

namespace fieldops {

Vector2 RectTransform::ParentSize() const {
  const GameObject* parent = gameObject().parentObject();
  if (parent == nullptr) return Vector2::zero();
  const RectTransform* p = parent->GetComponent<RectTransform>();
  if (p == nullptr) return Vector2::zero();
  const Rect r = p->rect();
  return {r.width, r.height};
}

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  const Vector2 stretch = anchorMax_ - anchorMin_;
  if (stretch.x != 0.0f || stretch.y != 0.0f) {
    const Vector2 parent = ParentSize();
    size.x += parent.x * stretch.x;
    size.y += parent.y * stretch.y;
  }
  // The corner is relative to the pivot: 100 by 100 with pivot 0.5 gives x and y of -50.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Solves rect() for sizeDelta: under a parent 400 wide with anchors 0 to 1, a width of 300 stores
// -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 stretch = anchorMax_ - anchorMin_;
  const Vector2 parent = (stretch.x != 0.0f || stretch.y != 0.0f) ? ParentSize() : Vector2::zero();
  if (axis == Axis::Horizontal) {
    sizeDelta_.x = size - parent.x * stretch.x;
  } else {
    sizeDelta_.y = size - parent.y * stretch.y;
  }
}

}  // namespace fieldops

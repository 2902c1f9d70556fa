/*
 * Works out widget rectangles in two separate ways. The local rectangle, in layout units, comes
 * from RectTransforms alone and ignores scale and canvas. The screen rectangle, in pixels,
 * recurses up to a root canvas or a parentless object, then composes one frame per level on the
 * way back down. Nothing is cached here, so each query walks the ancestors again.
 */
#include "engine/widgets/rect_transform.h"

#include <algorithm>

#include "engine/objects/game_object.h"

namespace fieldops {

Vector2 RectTransform::ParentSize() const {
  const GameObject* parent = gameObject().parentObject();
  if (parent == nullptr) return Vector2::zero();
  const RectTransform* p = parent->GetComponentExactly<RectTransform>();
  if (p == nullptr) return Vector2::zero();
  const Rect r = p->rect();
  return {r.width, r.height};
}

// Asks for the parent's size only when the anchors stretch, and a stretching parent asks its own
// in turn. With x anchors 0 to 1, a parent 400 wide and sizeDelta.x of -20, the width is 380; a
// pivot.x of 0.5 then puts x at -190.
Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  const Vector2 stretch = anchorMax_ - anchorMin_;
  if (stretch.x != 0.0f || stretch.y != 0.0f) {
    const Vector2 parent = ParentSize();
    size.x += parent.x * stretch.x;
    size.y += parent.y * stretch.y;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 stretch = anchorMax_ - anchorMin_;
  const Vector2 parent = (stretch.x != 0.0f || stretch.y != 0.0f) ? ParentSize() : Vector2::zero();
  if (axis == Axis::Horizontal) {
    // The size formula of rect() solved for sizeDelta: 250 wide with x anchors 0 to 0.5 in a
    // parent 400 wide gives 250 - 200 = 50.
    sizeDelta_.x = size - parent.x * stretch.x;
  } else {
    sizeDelta_.y = size - parent.y * stretch.y;
  }
}

}  // namespace fieldops

// --- Screen rectangles ---

#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/rect_mask_2d.h"
#include "engine/widgets/screen.h"
#include "engine/objects/transform.h"

namespace fieldops {

namespace detail {

LayoutFrame ScreenFrame(const GameObject& root) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  float scale = 1.0f;
  if (root.GetComponentExactly<Canvas>() != nullptr) {
    const CanvasScaler* scaler = root.GetComponentExactly<CanvasScaler>();
    if (scaler != nullptr) scale = scaler->ScaleFactorFor(w, h);
  }
  return {{0.0f, 0.0f, w, h}, {scale, scale}};
}

LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child, const RectTransform* rt) {
  Vector2 anchorMin{0.0f, 0.0f};
  Vector2 anchorMax{1.0f, 1.0f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 offset;
  Vector2 sizeDelta;
  if (rt != nullptr) {
    anchorMin = rt->anchorMin();
    anchorMax = rt->anchorMax();
    pivot = rt->pivot();
    offset = rt->anchoredPosition();
    sizeDelta = rt->sizeDelta();
  }
  const Transform& t = child.transform();
  const Vector3 local = t.localPosition();
  const Vector3 localScale = t.localScale();
  offset.x += local.x;
  offset.y += local.y;

  const Rect& p = parent.rect;
  // Anchor edges in screen pixels; the parent's bottom is where layout y = 0 is.
  const float left = p.x + anchorMin.x * p.width;
  const float right = p.x + anchorMax.x * p.width;
  // Anchors count up from the parent's bottom while pixels count down, hence the subtraction: in a
  // parent at y 0 and 1080 high, anchorMin.y 0.25 lands at 1080 - 270 = 810.
  const float bottom = p.y + p.height - anchorMin.y * p.height;
  const float top = p.y + p.height - anchorMax.y * p.height;
  // The anchor span is already in pixels, so only sizeDelta takes the parent's scale.
  const float width = (right - left + sizeDelta.x * parent.scale.x) * localScale.x;
  const float height = (bottom - top + sizeDelta.y * parent.scale.y) * localScale.y;
  // The pivot point is placed without localScale, so scaling leaves it where it is and the
  // rectangle grows around it.
  const float pivotX = left + pivot.x * (right - left) + offset.x * parent.scale.x;
  const float pivotY = bottom - pivot.y * (bottom - top) - offset.y * parent.scale.y;
  LayoutFrame out;
  // The pivot is measured from the bottom but the rectangle starts at its top, hence 1 - pivot.y.
  out.rect = {pivotX - pivot.x * width, pivotY - (1.0f - pivot.y) * height, width, height};
  out.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
  return out;
}

}  // namespace detail

namespace {

detail::LayoutFrame FrameOf(const GameObject& go) {
  const GameObject* parent = go.parentObject();
  const Canvas* canvas = go.GetComponentExactly<Canvas>();
  // A canvas that is not a root is laid out like any other child.
  if (parent == nullptr || (canvas != nullptr && canvas->isRootCanvas())) {
    return detail::ScreenFrame(go);
  }
  return detail::ChildFrame(FrameOf(*parent), go, go.GetComponentExactly<RectTransform>());
}

}  // namespace

Rect ScreenRectOf(const RectTransform& rectTransform) { return FrameOf(rectTransform.gameObject()).rect; }
Rect ScreenRectOf(const GameObject& object) { return FrameOf(object).rect; }
Vector2 PixelsPerUnitOf(const GameObject& object) { return FrameOf(object).scale; }

namespace {

Rect Intersect(Rect a, Rect b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::min(a.y + a.height, b.y + b.height);
  // Touching edges and negative sizes end here too, so the result never has a negative size, and
  // an empty one stays empty through further intersections.
  if (!(right > left) || !(bottom > top)) return {left, top, 0.0f, 0.0f};
  return {left, top, right - left, bottom - top};
}

}  // namespace

Rect VisibleRectOf(const GameObject& object) {
  Rect visible = Intersect(
      FrameOf(object).rect, {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  // Starts at the parent, so a mask on the object itself does not clip it.
  for (const GameObject* go = object.parentObject(); go != nullptr; go = go->parentObject()) {
    const RectMask2D* mask = go->GetComponentExactly<RectMask2D>();
    if (mask != nullptr && mask->enabled()) visible = Intersect(visible, FrameOf(*go).rect);
  }
  return visible;
}

}  // namespace fieldops

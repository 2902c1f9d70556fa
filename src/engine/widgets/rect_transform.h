#pragma once
// RectTransform: the screen rectangle of a widget, beside the object's Transform (which every
// object has and which this does not replace). Layout is the anchor model screens are authored
// in: the rectangle's size is its sizeDelta plus the stretch between its anchors times the
// parent rectangle's size; anchoredPosition places its pivot relative to the anchors.
//
// On screen. ScreenRectOf composes the rectangles from the root canvas down (engine/widgets/canvas.h):
// the root canvas covers the screen, one layout unit being CanvasScaler's factor in pixels
// (engine/widgets/canvas_scaler.h); each RectTransform is placed in its parent's rectangle by its
// anchors, pivot, anchored position and size delta. The object's Transform joins in: its local
// position (x, y, in the parent's units, y up) adds to the anchored position and its local scale
// (x, y) scales the rectangle about its pivot, so a tween sliding a panel's local position, or
// popping it up by scale, moves and sizes its rectangle and everything under it. An object
// without a RectTransform inside a canvas is laid out as one that stretches over its parent
// (anchors 0..1, no size delta), moved and scaled by its Transform the same way. Outside any
// canvas the topmost object stands for the whole screen at one pixel per unit.

#include "engine/objects/component.h"

namespace fieldops {

/// A rectangle. In the local space of a RectTransform (rect()) (x, y) is the lower left corner,
/// y up; on the screen (ScreenRectOf) it is the top left corner in pixels, y down.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  friend constexpr bool operator==(Rect, Rect) = default;

  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Left and top edges inside, right and bottom outside, so two rectangles that share an edge
  /// never both contain a point on it.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  /// Whether the two share any area (touching edges do not count).
  constexpr bool Overlaps(Rect o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

class RectTransform final : public Component {
 public:
  enum class Axis : unsigned char { Horizontal, Vertical };

  RectTransform() = default;

  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 p) {
    anchoredPosition_ = p;
    detail::LayoutChanged();
  }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s) {
    sizeDelta_ = s;
    detail::LayoutChanged();
  }
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 a) {
    anchorMin_ = a;
    detail::LayoutChanged();
  }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 a) {
    anchorMax_ = a;
    detail::LayoutChanged();
  }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) {
    pivot_ = p;
    detail::LayoutChanged();
  }

  /// The rectangle around the pivot. Its size takes the parent's RectTransform into account when
  /// the anchors stretch (an object without a RectTransform parent stretches over nothing).
  Rect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }

  /// Makes the rectangle `size` long along `axis`, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

 private:
  Vector2 ParentSize() const;

  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
};

/// The widget's rectangle on the screen in pixels, origin top left, y down (see above).
Rect ScreenRectOf(const RectTransform& rectTransform);
/// The same for any object: its RectTransform's rectangle, or the stretched one it has without.
Rect ScreenRectOf(const GameObject& object);
/// The part of the object's screen rectangle that shows: inside the screen and inside every
/// enabled RectMask2D above it (engine/widgets/rect_mask_2d.h). Zero width and height when none does.
Rect VisibleRectOf(const GameObject& object);
/// Screen pixels per layout unit inside the object (the canvas scale times the local scales).
Vector2 PixelsPerUnitOf(const GameObject& object);

namespace detail {

/// A laid-out object: its screen rectangle and the pixels per layout unit of its children.
struct LayoutFrame {
  Rect rect;
  Vector2 scale{1.0f, 1.0f};
};
/// The frame of a root canvas's object (the screen), or of an object outside any canvas.
LayoutFrame ScreenFrame(const GameObject& root);
/// The frame of `child` inside its parent's frame; `rectTransform` is the child's own (or null).
LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child, const RectTransform* rectTransform);

}  // namespace detail

}  // namespace fieldops

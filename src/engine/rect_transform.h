#pragma once
// RectTransform: the screen rectangle of a widget, beside the object's Transform (which every
// object has and which this does not replace). Layout is the anchor model screens are authored
// in: the rectangle's size is its sizeDelta plus the stretch between its anchors times the
// parent rectangle's size; anchoredPosition places its pivot relative to the anchors. The
// headless engine never draws, so positions matter only where game code reads them (scrolling a
// row by moving its anchored position, measuring a button's width).

#include "engine/component.h"

namespace fieldops {

/// A rectangle in the local space of a RectTransform: (x, y) is the lower left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  friend constexpr bool operator==(Rect, Rect) = default;
};

class RectTransform final : public Component {
 public:
  enum class Axis : unsigned char { Horizontal, Vertical };

  RectTransform() = default;

  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 a) { anchorMin_ = a; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 a) { anchorMax_ = a; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { pivot_ = p; }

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

}  // namespace fieldops

#pragma once
// GridLayoutGroup: arranges the active children of its object in a grid of equal cells, left to
// right, then top to bottom. The arrangement is applied by LayoutRebuilder, and by the group
// itself in the frame after the set of its active children changed (a list filled at run time
// lays itself out as it would on the platform).

#include "engine/objects/component.h"

namespace fieldops {

class RectTransform;

/// Padding inside a layout group's rectangle.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

class GridLayoutGroup final : public Component {
 public:
  enum class Constraint : unsigned char { Flexible, FixedColumnCount, FixedRowCount };

  GridLayoutGroup() = default;

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset padding) { padding_ = padding; }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { constraint_ = c; }
  /// Columns (FixedColumnCount) or rows (FixedRowCount); at least 1.
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

  /// Places every active child that has a RectTransform: anchored to the top left corner of this
  /// object's rectangle, sized to the cell. Flexible fits as many columns as the width allows
  /// (at least one; one when this object has no RectTransform).
  void ApplyLayout();

 protected:
  void Update() override;

 private:
  int ActiveChildren() const;
  int laidOut_ = -1;  // active children at the last ApplyLayout

  int ColumnCount(int children) const;

  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_;
  RectOffset padding_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace fieldops

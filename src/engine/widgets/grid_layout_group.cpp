/*
 * Places the active children that have a RectTransform in rows of equal cells: Update compares
 * their number with the one stored at the last layout, and ApplyLayout recounts them, derives the
 * columns and writes anchors, size and position.
 */
#include "engine/widgets/grid_layout_group.h"

#include "engine/objects/game_object.h"
#include "engine/widgets/rect_transform.h"

namespace fieldops {

int GridLayoutGroup::ColumnCount(int children) const {
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      return constraintCount_;
    case Constraint::FixedRowCount:
      // Division rounded up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
      return children <= 0 ? 1 : (children + constraintCount_ - 1) / constraintCount_;
    case Constraint::Flexible:
      break;
  }
  const RectTransform* own = GetComponent<RectTransform>();
  if (own == nullptr) return 1;
  // One extra spacing is added because n cells need only n - 1 gaps: width 320 without padding,
  // cells of 100 and spacing 10 give 330 / 110 = 3 columns.
  const float usable = own->rect().width - padding_.left - padding_.right + spacing_.x;
  const float step = cellSize_.x + spacing_.x;
  if (step <= 0.0f) return 1;
  const int fit = Mathf::FloorToInt(usable / step);
  return fit < 1 ? 1 : fit;
}

int GridLayoutGroup::ActiveChildren() const {
  const GameObject& go = gameObject();
  int count = 0;
  for (int i = 0; i < go.childCount(); ++i) {
    const GameObject& child = go.GetChildObject(i);
    if (child.activeSelf() && child.GetComponent<RectTransform>() != nullptr) ++count;
  }
  return count;
}

void GridLayoutGroup::Update() {
  // Only the count is compared, so a reorder or a new cell size waits for the next ApplyLayout.
  if (ActiveChildren() != laidOut_) ApplyLayout();
}

void GridLayoutGroup::ApplyLayout() {
  const GameObject& go = gameObject();
  const int count = ActiveChildren();
  laidOut_ = count;
  const int columns = ColumnCount(count);
  int index = 0;
  for (int i = 0; i < go.childCount(); ++i) {
    GameObject& child = go.GetChildObject(i);
    RectTransform* rt = child.GetComponent<RectTransform>();
    if (!child.activeSelf() || rt == nullptr) continue;
    const int col = index % columns;
    const int row = index / columns;
    ++index;
    const Vector2 pivot = rt->pivot();
    rt->SetAnchorMin({0.0f, 1.0f});
    rt->SetAnchorMax({0.0f, 1.0f});
    rt->SetSizeDelta(cellSize_);
    rt->SetAnchoredPosition(
        {padding_.left + static_cast<float>(col) * (cellSize_.x + spacing_.x) + cellSize_.x * pivot.x,
         -(padding_.top + static_cast<float>(row) * (cellSize_.y + spacing_.y) +
           cellSize_.y * (1.0f - pivot.y))});
  }
}

}  // namespace fieldops

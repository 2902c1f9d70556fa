#pragma once
// CanvasGroup: fades and locks a whole subtree of widgets at once (see engine/widgets/selectable.h for how
// interactable and blocksRaycasts reach the widgets below).

#include "engine/objects/component.h"

namespace fieldops {

class CanvasGroup final : public Component {
 public:
  CanvasGroup() = default;

  float alpha() const { return alpha_; }
  /// Clamped to 0..1; a value that is not a number is ignored.
  void SetAlpha(float alpha);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) {
    blocksRaycasts_ = on;
    detail::LayoutChanged();
  }
  /// Groups above this one no longer count for the widgets below it.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) {
    ignoreParentGroups_ = on;
    detail::LayoutChanged();
  }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace fieldops

#pragma once
// Selectable: what every pointer-operated widget (button, toggle, slider, scrollbar, input field)
// shares: the `interactable` flag and the test whether the player can reach it right now.
//
// A widget takes input only when all of these hold, as a player would expect from what is on
// screen:
// - it is shown: the component is enabled, its object active in the hierarchy, and no Canvas on
//   it or above it is disabled;
// - it is interactable: its own flag is on and no CanvasGroup on it or above it (up to and
//   including the first group with ignoreParentGroups) has interactable off;
// - pointers reach it: no CanvasGroup on the way up has blocksRaycasts off.
// The setters of the derived widgets (SetValue, SetIsOn, ...) always work; they are what code
// calls. Press / Drag / Submit are what a player does, and they go through AcceptsInput().

#include "engine/objects/component.h"

namespace fieldops {

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  /// Own flag and the canvas groups above.
  bool IsInteractable() const;
  /// Enabled, active, and under no disabled Canvas.
  bool IsShown() const;
  /// Shown, interactable and not shielded from pointers by a canvas group.
  bool AcceptsInput() const;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;

 private:
  bool interactable_ = true;
};

}  // namespace fieldops

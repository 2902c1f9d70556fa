#pragma once
// Button: a pressable widget with click listeners.

#include "engine/action_event.h"
#include "engine/selectable.h"

namespace fieldops {

class Button final : public Selectable {
 public:
  Button() = default;

  /// Runs the listeners when the button accepts input (shown, interactable, reachable; see
  /// engine/selectable.h). This is the player's tap, used by the terminal front end and tests.
  /// Returns whether the press reached the listeners.
  bool Press();

  ActionEvent<> onClick;
};

}  // namespace fieldops

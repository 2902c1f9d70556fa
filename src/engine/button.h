#pragma once
// Button: a pressable widget with click listeners. A tap routed to it (engine/pointer_router.h)
// presses it.

#include "engine/action_event.h"
#include "engine/pointer_events.h"
#include "engine/selectable.h"

namespace fieldops {

class Button final : public Selectable, public PointerClickHandler {
 public:
  Button() = default;

  /// Runs the listeners when the button accepts input (shown, interactable, reachable; see
  /// engine/selectable.h). This is the player's tap, used by the terminal front end and tests.
  /// Returns whether the press reached the listeners.
  bool Press();

  ActionEvent<> onClick;

  void OnPointerClick(const PointerEventData& data) override {
    (void)data;
    Press();
  }
};

}  // namespace fieldops

#pragma once
// Button: a pressable widget with click listeners. A tap routed to it (engine/widgets/pointer_router.h)
// presses it.

#include "engine/time/action_event.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

class Button final : public Selectable, public PointerClickHandler {
 public:
  Button() = default;

  /// Runs the listeners when the button accepts input (shown, interactable, reachable; see
  /// engine/widgets/selectable.h). This is the player's tap, used by the terminal front end and tests.
  /// Returns whether the press reached the listeners.
  bool Press();

  ActionEvent<> onClick;

  void OnPointerClick(const PointerEventData& data) override {
    (void)data;
    Press();
  }
};

}  // namespace fieldops

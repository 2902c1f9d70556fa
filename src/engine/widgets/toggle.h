#pragma once
// Toggle: an on/off switch. Listeners hear about real changes only, so a screen can show stored
// settings with SetIsOn before or after wiring without echoing them back into storage.

#include "engine/time/action_event.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

/// A tap routed to it (engine/widgets/pointer_router.h) flips it.
class Toggle final : public Selectable, public PointerClickHandler {
 public:
  Toggle() = default;
  explicit Toggle(bool isOn) : isOn_(isOn) {}

  bool isOn() const { return isOn_; }
  /// Sets the state; onValueChanged runs with the new state only when it differs from the old.
  void SetIsOn(bool on);
  /// Sets the state without telling anyone.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  /// The player's tap: flips the state (notifying) when the toggle accepts input. Returns
  /// whether it did.
  bool Press();

  ActionEvent<bool> onValueChanged;

  void OnPointerClick(const PointerEventData& data) override {
    (void)data;
    Press();
  }

 private:
  bool isOn_ = true;
};

}  // namespace fieldops

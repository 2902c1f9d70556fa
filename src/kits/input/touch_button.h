#pragma once
// TouchButton: an on-screen control that is held rather than clicked (the mission's grenade
// control). Its state lives in TouchInput under `buttonName`, so the code that acts on it reads
// TouchInput::GetButtonDown(name) without holding the widget. Pressing through the widget, as a
// player does, works only while it is showing; feeders that bypass the screen use TouchInput.

#include <string>
#include <string_view>

#include "engine/component.h"

namespace fieldops {

class TouchButton final : public Component {
 public:
  TouchButton() = default;
  explicit TouchButton(std::string_view name) : buttonName(name) {}

  std::string buttonName;

  /// A player's touch: pressed from the next frame on while held, or for one frame. Returns
  /// false (and changes nothing) while the widget is not showing and enabled.
  bool Press();
  bool Release();
  bool Tap();

  bool isHeld() const;
  bool wentDown() const;
  bool cameUp() const;

 protected:
  /// A control that disappears under the finger lets go.
  void OnDisable() override;
};

}  // namespace fieldops

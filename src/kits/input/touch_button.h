#pragma once
// TouchButton: an on-screen control that is held rather than clicked (fire, zoom, reload,
// grenade). Its state lives in TouchInput under `buttonName`, so the code that acts on it reads
// TouchInput::GetButtonDown(name) without holding the widget.
//
// A finger reaches it through the engine's pointer router (engine/widgets/pointer_router.h): held from
// the pointer's down to its up, so a panel over the control (a backdrop) keeps the finger off
// it. A pointer that goes down and up before a frame has seen it is a tap: down for one frame,
// up in the next. Press / Release / Tap act on the widget directly, for unit tests of the
// components that read it; they work only while it is showing and enabled.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

class TouchButton final : public Selectable, public PointerDownHandler {
 public:
  TouchButton() = default;
  explicit TouchButton(std::string_view name) : buttonName(name) {}
  TouchButton(const TouchButton& other) : Selectable(other), buttonName(other.buttonName) {}

  std::string buttonName;

  bool Press();
  bool Release();
  bool Tap();

  bool isHeld() const;
  bool wentDown() const;
  bool cameUp() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  /// A control that disappears under the finger lets go.
  void OnDisable() override;

 private:
  std::int64_t downFrame_ = -1;  // the frame in which the routed pointer went down
  bool pointerHeld_ = false;
};

}  // namespace fieldops

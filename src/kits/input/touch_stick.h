#pragma once
// TouchStick: an on-screen thumb stick (the mission's move stick). A finger that goes down on it
// (through the engine's pointer router) pushes it towards where the finger is, measured from the
// stick's centre, full at the edge of the circle inside its rectangle; dragging moves it, lifting
// the finger lets it spring back to the middle. The value goes to TouchInput's move stick or look
// stick, x right and y up (forward), each -1..1 and at most 1 long.

#include "engine/math/math.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

class TouchStick final : public Selectable, public PointerDownHandler, public PointerDragHandler {
 public:
  enum class Feeds : unsigned char { MoveStick, LookStick };

  TouchStick() = default;
  explicit TouchStick(Feeds what) : feeds(what) {}
  TouchStick(const TouchStick& other) : Selectable(other), feeds(other.feeds) {}

  Feeds feeds = Feeds::MoveStick;

  Vector2 value() const { return value_; }
  bool held() const { return held_; }
  /// Where on the screen a finger pushes the stick to `value` (-1..1 each, y up).
  Vector2 ScreenPointFor(Vector2 value) const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 protected:
  /// A stick that disappears under the finger springs back.
  void OnDisable() override;

 private:
  void Push(Vector2 screenPoint);
  void Write(Vector2 value);

  Vector2 value_;
  bool held_ = false;
};

}  // namespace fieldops

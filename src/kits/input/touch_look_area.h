#pragma once
// TouchLookArea: the part of the screen a thumb swipes to look around. A finger that went down on
// it (through the engine's pointer router) and moves turns the view: every drag becomes pointer
// movement ("Mouse X" / "Mouse Y" in TouchInput, for the next frame), `lookPerUnit` look input
// per layout unit of the swipe, right and up positive, so the same swipe turns as far on every
// screen size.

#include "engine/math/math.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

class TouchLookArea final : public Selectable, public PointerDownHandler, public PointerDragHandler {
 public:
  TouchLookArea() = default;
  TouchLookArea(const TouchLookArea& other) : Selectable(other), lookPerUnit(other.lookPerUnit) {}

  /// Look input per layout unit swiped (the shooter kit turns look input times its look speed
  /// in degrees).
  float lookPerUnit = 0.2f;

  /// The swipe in screen pixels that gives this look input (x right, y up).
  Vector2 SwipeFor(Vector2 look) const;

  void OnPointerDown(const PointerEventData& data) override { (void)data; }
  void OnPointerUp(const PointerEventData& data) override { (void)data; }
  void OnDrag(const PointerEventData& data) override;
};

}  // namespace fieldops

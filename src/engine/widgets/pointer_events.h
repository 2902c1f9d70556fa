#pragma once
// Pointer events: what a finger on the screen delivers to the widget under it. The pointer
// router (engine/widgets/pointer_router.h) finds the handler and calls it; a widget takes part by
// implementing one or more of these interfaces next to its Component base:
//
//   class Button final : public Selectable, public PointerClickHandler { ... };
//
// The router looks handlers up with GetComponent<PointerClickHandler>() and friends, so any
// component (engine widget, kit control, game script) can receive presses the same way.

#include "engine/math/math.h"

namespace fieldops {

/// What a pointer event carries, in screen pixels (origin top left, y down).
struct PointerEventData {
  Vector2 position;       // where the pointer is now
  Vector2 delta;          // movement since the previous event of this pointer
  Vector2 pressPosition;  // where it went down
  int pointerId = 0;
};

/// A tap: the pointer went down and came up again over the same handler.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Held controls: down when the pointer lands on the handler, up when that pointer lifts
/// (wherever it is by then).
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Movement of a pointer that went down on the handler, until it lifts.
class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace fieldops

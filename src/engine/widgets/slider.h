#pragma once
// Slider: a value between minValue and maxValue. Listeners hear about real changes only (the
// stored value after clamping and rounding differs from the one before).

#include "engine/time/action_event.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

/// A pointer routed to it (engine/widgets/pointer_router.h) sets the value where it lands along the
/// slider's screen rectangle, minValue at the left edge, maxValue at the right, and keeps
/// setting it while it is dragged.
class Slider final : public Selectable, public PointerDownHandler, public PointerDragHandler {
 public:
  Slider() = default;

  float value() const { return value_; }
  /// Clamps to [minValue, maxValue] (rounded to a whole number when wholeNumbers is on, halves
  /// away from zero like Mathf::RoundToInt) and notifies onValueChanged when the result differs
  /// from the current value. A value that is not a number is ignored.
  void SetValue(float value);
  /// The same without notifying.
  void SetValueWithoutNotify(float value);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  /// Changing a bound clamps the current value into the new range, notifying on a change, as
  /// dragging the bound on screen would move the handle. Bounds given the wrong way round are
  /// used as the range between them. Non-numbers are ignored.
  void SetMinValue(float minValue);
  void SetMaxValue(float maxValue);

  bool wholeNumbers() const { return wholeNumbers_; }
  /// Switching on rounds the current value (notifying on a change).
  void SetWholeNumbers(bool on);

  /// Where the value lies between the bounds, 0..1 (0 when the bounds are equal).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  /// The player's drag to `value`: SetValue when the slider accepts input. Returns whether it
  /// did.
  bool Drag(float value);

  ActionEvent<float> onValueChanged;

  void OnPointerDown(const PointerEventData& data) override { DragToScreenPoint(data.position); }
  void OnPointerUp(const PointerEventData& data) override { (void)data; }
  void OnDrag(const PointerEventData& data) override { DragToScreenPoint(data.position); }
  /// The screen x at which the value would be `value` (for a front end that sets a value by
  /// pressing, the way a finger does).
  float ScreenXFor(float value) const;

 private:
  void DragToScreenPoint(Vector2 point);
  float Constrain(float v) const;
  void Apply(float v, bool notify);

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
};

}  // namespace fieldops

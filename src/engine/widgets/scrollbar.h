#pragma once
// Scrollbar: a scroll position 0..1 with an optional number of steps. Listeners hear about real
// changes only.

#include "engine/time/action_event.h"
#include "engine/widgets/selectable.h"

namespace fieldops {

class Scrollbar final : public Selectable {
 public:
  Scrollbar() = default;

  float value() const { return value_; }
  /// Clamps to 0..1, snaps to the steps when numberOfSteps > 1, notifies on a change. A value
  /// that is not a number is ignored.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  /// The handle's share of the track, 0..1.
  float size() const { return size_; }
  void SetSize(float size);

  /// 0 or 1: continuous; more: the value snaps to that many evenly spaced positions.
  int numberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int steps);

  /// The player's drag: SetValue when the scrollbar accepts input. Returns whether it did.
  bool Drag(float value);

  ActionEvent<float> onValueChanged;

 private:
  void Apply(float v, bool notify);

  float value_ = 0.0f;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
};

}  // namespace fieldops

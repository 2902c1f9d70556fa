/*
 * Keeps a number between two bounds and converts screen positions to values and back. Changes to
 * the stored number go through Apply, which constrains them and can notify listeners. Pointer
 * input passes Drag first, so a slider that accepts no input ignores it.
 */
#include "engine/widgets/slider.h"

#include "engine/objects/game_object.h"
#include "engine/widgets/rect_transform.h"

#include <cmath>

namespace fieldops {

float Slider::Constrain(float v) const {
  const float lo = Mathf::Min(minValue_, maxValue_);
  const float hi = Mathf::Max(minValue_, maxValue_);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Apply(float v, bool notify) {
  // NaN compares unequal even to itself, so the equality test below could not stop it.
  if (std::isnan(v)) return;
  const float next = Constrain(v);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

void Slider::SetMinValue(float minValue) {
  if (std::isnan(minValue)) return;
  minValue_ = minValue;
  Apply(value_, true);
}

void Slider::SetMaxValue(float maxValue) {
  if (std::isnan(maxValue)) return;
  maxValue_ = maxValue;
  Apply(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Apply(value_, true);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(t)));
}

bool Slider::Drag(float value) {
  if (!AcceptsInput()) return false;
  SetValue(value);
  return true;
}

void Slider::DragToScreenPoint(Vector2 point) {
  const Rect r = ScreenRectOf(gameObject());
  // Written as a negation so that a NaN width is turned away before the division, along with zero
  // and negative ones.
  if (!(r.width > 0.0f)) return;
  Drag(Mathf::Lerp(minValue_, maxValue_, (point.x - r.x) / r.width));
}

float Slider::ScreenXFor(float value) const {
  const Rect r = ScreenRectOf(gameObject());
  const float span = maxValue_ - minValue_;
  // Also works with reversed bounds: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  const float t = span != 0.0f ? Mathf::Clamp01((value - minValue_) / span) : 0.0f;
  // The middle of the pixel column that lands on the value.
  return r.x + t * r.width - (t >= 1.0f ? 0.5f : 0.0f);
}

}  // namespace fieldops

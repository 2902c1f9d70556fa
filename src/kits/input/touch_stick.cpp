/*
 * Turns a finger's screen position into a stick value and passes it to TouchInput. Down and drag
 * go through Push, while lifting and disabling write zero directly.
 */
#include "kits/input/touch_stick.h"

#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/widgets/rect_transform.h"
#include "kits/input/touch_input.h"

namespace fieldops {

namespace {

float RadiusOf(const Rect& r) { return 0.5f * (r.width < r.height ? r.width : r.height); }

}  // namespace

// Each component is clamped on its own, so {1, 1} gives a point outside the circle, which Push
// shortens to about 0.71 each.
Vector2 TouchStick::ScreenPointFor(Vector2 value) const {
  const Rect r = ScreenRectOf(gameObject());
  const Vector2 c = r.center();
  const float radius = RadiusOf(r);
  return {c.x + Mathf::Clamp(value.x, -1.0f, 1.0f) * radius, c.y - Mathf::Clamp(value.y, -1.0f, 1.0f) * radius};
}

void TouchStick::OnPointerDown(const PointerEventData& data) {
  held_ = true;
  Push(data.position);
}

void TouchStick::OnDrag(const PointerEventData& data) {
  if (held_) Push(data.position);
}

void TouchStick::OnPointerUp(const PointerEventData& data) {
  (void)data;
  held_ = false;
  Write({0.0f, 0.0f});
}

void TouchStick::OnDisable() {
  // An idle stick writes nothing, so disabling it does not zero a value that another stick feeds
  // to the same place.
  if (held_ || value_.x != 0.0f || value_.y != 0.0f) Write({0.0f, 0.0f});
  held_ = false;
}

void TouchStick::Push(Vector2 screenPoint) {
  const Rect r = ScreenRectOf(gameObject());
  const float radius = RadiusOf(r);
  // An empty rectangle would mean dividing by zero; the last value stays.
  if (!(radius > 0.0f)) return;
  const Vector2 c = r.center();
  Vector2 v{(screenPoint.x - c.x) / radius, (c.y - screenPoint.y) / radius};
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (!std::isfinite(length)) return;
  if (length > 1.0f) v = {v.x / length, v.y / length};
  Write(v);
}

void TouchStick::Write(Vector2 value) {
  value_ = value;
  if (feeds == Feeds::MoveStick) {
    TouchInput::SetMoveStick(value);
  } else {
    TouchInput::SetLookStick(value);
  }
}

}  // namespace fieldops

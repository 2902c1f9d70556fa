/*
 * Turns finger drags into look movement for TouchInput, and SwipeFor works out the opposite way
 * which swipe gives a wanted look.
 */
#include "kits/input/touch_look_area.h"

#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/widgets/rect_transform.h"
#include "kits/input/touch_input.h"

namespace fieldops {

// At 2 pixels per unit and lookPerUnit 0.2, a 30 pixel drag gives 30 / 2 * 0.2 = 3. Screen y grows
// downwards, hence the minus.
void TouchLookArea::OnDrag(const PointerEventData& data) {
  const Vector2 perUnit = PixelsPerUnitOf(gameObject());
  if (!(perUnit.x > 0.0f) || !(perUnit.y > 0.0f) || !std::isfinite(lookPerUnit)) return;
  const float x = data.delta.x / perUnit.x * lookPerUnit;
  const float y = -data.delta.y / perUnit.y * lookPerUnit;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  TouchInput::MovePointer(x, y);
}

Vector2 TouchLookArea::SwipeFor(Vector2 look) const {
  const Vector2 perUnit = PixelsPerUnitOf(gameObject());
  if (lookPerUnit == 0.0f) return {0.0f, 0.0f};
  return {look.x / lookPerUnit * perUnit.x, -look.y / lookPerUnit * perUnit.y};
}

}  // namespace fieldops

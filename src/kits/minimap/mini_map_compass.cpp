/*
 * Reads a compass heading from the target's forward direction, 0 along +z and 90 along +x.
 */
#include "kits/minimap/mini_map_compass.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

namespace fieldops {

float MiniMapCompass::heading() const {
  const Transform* t = target.get();
  if (t == nullptr) return 0.0f;
  const Vector3 f = t->forward();
  float deg = Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
  if (deg < 0.0f) deg += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself.
  return deg >= 360.0f ? 0.0f : deg;
}

const char* MiniMapCompass::headingName() const {
  if (!target) return "-";
  static const char* const kNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  // Adding half a sector centres each name: 350 gives 372.5 / 45, so 8, which wraps to N.
  const int sector = static_cast<int>((heading() + 22.5f) / 45.0f) % 8;
  return kNames[sector];
}

}  // namespace fieldops

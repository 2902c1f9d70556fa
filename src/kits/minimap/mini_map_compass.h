#pragma once
// MiniMapCompass: the heading strip above the map, following a target transform.

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class MiniMapCompass : public Component {
 public:
  /// Authored or set at run time with SetTarget.
  Ref<Transform> target;

  void SetTarget(Transform* newTarget) { target = newTarget; }
  /// The target's heading in degrees, 0 = north (+z), clockwise, in [0, 360); 0 without target.
  float heading() const;
  /// The eight-point name of the heading ("N", "NE", ... "NW"); "-" without target.
  const char* headingName() const;
};

}  // namespace fieldops

#pragma once
// ItemSpin: turns an item in place at a fixed rate per axis, about its own axes or the world's
// (a dropped gun floating over the ground). Switch the component on or off to start or stop it.

#include "engine/objects/component.h"
#include "engine/math/math.h"

namespace fieldops {

class ItemSpin : public Component {
 public:
  /// Degrees per second about x, y and z.
  Vector3 rotationAmounts{0.0f, 90.0f, 0.0f};
  /// Turn about the world axes instead of the item's own.
  bool useWorldSpace = false;

  /// Takes over the rate, the axes and the on/off state of another spin (a pooled copy following
  /// a change made to its template after the copy was made).
  void CopySettingsFrom(const ItemSpin& other);

 protected:
  void Update() override;
};

}  // namespace fieldops

#pragma once
// MiniMapCurrentCarTarget: on its first frame points the minimap and its compass at the scene's
// object tagged "Ship". With no such object both keep their targets.

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

class MiniMap;
class MiniMapCompass;

class MiniMapCurrentCarTarget : public Component {
 public:
  /// The object found by tag on the first frame.
  Ref<GameObject> currentCar;
  Ref<MiniMap> miniMap;
  Ref<MiniMapCompass> miniMapCompass;

  MiniMapCurrentCarTarget() = default;
  MiniMapCurrentCarTarget(const MiniMapCurrentCarTarget&) = default;

 protected:
  void Start() override;
};

}  // namespace fieldops

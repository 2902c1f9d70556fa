#pragma once
// MiniMap: the top-down map centred on a target object (the player's vehicle or the player). Each
// frame it places every visible marker relative to the target, turned with the target's heading
// when `rotateWithTarget` is set, and keeps the result as blips that the screen and the terminal
// radar read. Nothing is allocated after the blip list has reached its capacity.

#include <cstddef>
#include <vector>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class MiniMapItem;

class MiniMap : public Component {
 public:
  /// One marker as the map shows it.
  struct Blip {
    Ref<MiniMapItem> item;
    int kind = 0;
    /// Map position relative to the target in world units: x to the right, y ahead.
    Vector2 offset;
    float distance = 0.0f;
    /// Within `range`; markers further out sit on the rim of the map.
    bool inRange = false;
  };

  /// Authored: the object the map follows; set at run time with SetTarget.
  Ref<GameObject> target;
  /// World units from the centre to the rim.
  float range = 60.0f;
  /// Turn the map with the target, so that "ahead" is up.
  bool rotateWithTarget = true;
  /// Most blips kept per frame; further markers are left out.
  int maxBlips = 128;

  void SetTarget(GameObject* newTarget) { target = newTarget; }
  /// Recomputes the blips now (Update does it every frame).
  void Refresh();
  const std::vector<Blip>& blips() const { return blips_; }
  /// The blip of one item, or null when it is not drawn.
  const Blip* FindBlip(const MiniMapItem& item) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<Blip> blips_;
};

}  // namespace fieldops

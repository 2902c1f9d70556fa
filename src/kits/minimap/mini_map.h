#pragma once
// MiniMap: the top-down map centred on a target object (the player's vehicle or the player). It
// places every visible marker relative to the target, turned with the target's heading when
// `rotateWithTarget` is set, and keeps the result as blips for whatever draws the map. The blips
// are worked out when they are read, at most once a frame (a frame with no reader costs
// nothing), or at once by Refresh. Nothing is allocated after the blip list has reached its
// capacity.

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
  /// Recomputes the blips now, from where everything is at this moment.
  void Refresh();
  /// This frame's blips (worked out on the frame's first read).
  const std::vector<Blip>& blips() const;
  /// The blip of one item, or null when it is not drawn.
  const Blip* FindBlip(const MiniMapItem& item) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Compute() const;

  mutable std::vector<Blip> blips_;
  /// A frame has passed since the blips were worked out.
  mutable bool stale_ = true;
};

}  // namespace fieldops

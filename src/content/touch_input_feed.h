#pragma once
// TouchInputFeed: the mission's on-screen controls (kits/input: the fire, zoom, reload and
// grenade touch buttons, the move stick, the look area), fed into the player's input reader.
// The controls write TouchInput only while a finger holds them through the pointer router, so a
// panel over them keeps them still. Only changes are passed on (a touch button going down or up,
// a stick moving, a swipe's frame and the frame after it), so a driver that writes the input
// reader directly (a unit test of a kit component) is never overwritten by a control nobody
// touches.

#include <string>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class InputControl;

class TouchInputFeed final : public Component {
 public:
  /// The touch buttons' names in TouchInput.
  std::string fireButton = "Fire";
  std::string zoomButton = "Zoom";
  std::string reloadButton = "Reload";
  std::string grenadeButton = "Grenade";
  /// Found on the same object when empty.
  Ref<InputControl> inputControl;

  TouchInputFeed() = default;
  TouchInputFeed(const TouchInputFeed&) = default;

 protected:
  void Awake() override;
  void Update() override;
  /// A feed that stops forgets what it passed on.
  void OnDisable() override;

 private:
  Vector2 lastLookStick_;
  Vector2 lastMoveStick_;
  bool swiped_ = false;  // the look axes were written for a swipe in the last frame
};

}  // namespace fieldops

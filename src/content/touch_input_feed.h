#pragma once
// TouchInputFeed: the on-screen controls of the touch-input kit, fed into the player's input
// reader. Only changes are passed on (a touch button going down or up, the look stick moving),
// so a driver that writes the input reader directly (the terminal front end, the bot, a test)
// is never overwritten by a control nobody touches.

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace fieldops {

class InputControl;

class TouchInputFeed final : public Component {
 public:
  /// The touch button that throws a grenade.
  std::string grenadeButton = "Grenade";
  /// Found on the same object when empty.
  Ref<InputControl> inputControl;

  TouchInputFeed() = default;
  TouchInputFeed(const TouchInputFeed&) = default;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Vector2 lastStick_;
};

}  // namespace fieldops

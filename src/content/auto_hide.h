#pragma once
// AutoHide: a banner that takes itself down `seconds` of game time after it was shown (the
// headshot banner). Game time, so a banner shown just before the game froze waits with it.

#include "engine/objects/component.h"

namespace fieldops {

class AutoHide final : public Component {
 public:
  float seconds = 1.5f;

  AutoHide() = default;
  AutoHide(const AutoHide&) = default;

 protected:
  void OnEnable() override;
};

}  // namespace fieldops

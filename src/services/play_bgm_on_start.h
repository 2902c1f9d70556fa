#pragma once
// PlayBGMOnStart: switches the music to the menu track on its first frame (the mission track
// stops, the menu track starts over from its beginning).

#include "engine/objects/component.h"

namespace fieldops {

class PlayBGMOnStart final : public Component {
 protected:
  void Start() override;
};

}  // namespace fieldops

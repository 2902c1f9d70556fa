#pragma once
// SetAudioListenerVolume: on entering a scene, the master volume follows the profile's sound
// switch, full or silent. The saved volume level is applied only by the settings panel.

#include "engine/objects/component.h"

namespace fieldops {

class SetAudioListenerVolume final : public Component {
 protected:
  void Start() override;
};

}  // namespace fieldops

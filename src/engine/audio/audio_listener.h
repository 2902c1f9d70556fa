#pragma once
// AudioListener: the ears of the scene. Its static volume is the master volume, 0..1, that
// scales everything the player hears (the settings panel and the sound switch write it).

#include "engine/objects/component.h"

namespace fieldops {

class AudioListener final : public Component {
 public:
  AudioListener() = default;

  static float volume() { return volume_; }
  /// Clamped to 0..1; a value that is not a number is ignored.
  static void SetVolume(float volume);

 private:
  static inline float volume_ = 1.0f;
};

}  // namespace fieldops

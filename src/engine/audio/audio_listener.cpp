/*
 * Stores the shared master volume, dropping NaN before the clamp.
 */
#include "engine/audio/audio_listener.h"

#include <cmath>

namespace fieldops {

void AudioListener::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = Mathf::Clamp01(volume);
}

}  // namespace fieldops

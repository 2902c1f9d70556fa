/*
 * Rejects bad lengths at construction; as length_ has no setter, users of length() only have zero
 * left to guard against.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace fieldops {

AudioClip::AudioClip(std::string_view name, float lengthSeconds) : Object(name), length_(lengthSeconds) {
  if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f) {
    throw std::invalid_argument("Audio clip '" + std::string(name) +
                                "': the length must be a finite number of seconds, at least 0");
  }
}

}  // namespace fieldops

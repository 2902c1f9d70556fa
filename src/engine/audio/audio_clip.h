#pragma once
// AudioClip: a named sound asset with a length. The headless engine plays no samples; a clip is
// what sources report playing, for as long as the clip lasts.

#include <string_view>

#include "engine/objects/object.h"

namespace fieldops {

class AudioClip final : public Object {
 public:
  /// A length that is negative or not finite throws std::invalid_argument naming the clip.
  AudioClip(std::string_view name, float lengthSeconds);

  /// Seconds of sound at pitch 1.
  float length() const { return length_; }

 private:
  float length_;
};

}  // namespace fieldops

#pragma once
// Sound: one row of the audio manager's table.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/object.h"

namespace fieldops {

struct Sound {
  /// The key callers use; compared by exact, case-sensitive equality.
  std::string name;
  /// The clip when playRandomClip is off.
  Ref<AudioClip> audioClip;
  /// The candidates when playRandomClip is on; one is chosen once, at start-up.
  std::vector<Ref<AudioClip>> audioClips;
  bool loop = false;
  bool playRandomClip = false;
  /// Handed to the source unchanged.
  float volume = 0.0f;
  float pitch = 0.0f;
  /// Not authored: the row's own playback source, made at start-up.
  Ref<AudioSource> source;
};

}  // namespace fieldops

#pragma once
// Fire-and-forget sounds: a clip played once at a point on an object of its own, which is
// destroyed when the clip has run its length (in scaled game time, like every delayed
// destruction, so a one-shot started during a pause stays until the game resumes).

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace fieldops {

class AudioClipExtensions {
 public:
  /// Plays `audioClip` on a new object named "One-shot audio" at `position` with the given
  /// volume (0..1), pitch and stereo pan (-1..1). The global time scale is 1 while the object is
  /// set up and is restored afterwards.
  static void PlayClipAtPoint(AudioClip& audioClip, Vector3 position, float volume, float pitch,
                              float pan);
  static void PlayClipAtPoint(AudioClip& audioClip, Vector3 position, float volume) {
    PlayClipAtPoint(audioClip, position, volume, 1.0f, 0.0f);
  }
  static void PlayClipAtPoint(AudioClip& audioClip, Vector3 position) {
    PlayClipAtPoint(audioClip, position, 1.0f, 1.0f, 0.0f);
  }
  /// At the world origin, full volume, pitch 1, centred.
  static void Play(AudioClip& audioClip) { PlayClipAtPoint(audioClip, Vector3::zero(), 1.0f, 1.0f, 0.0f); }
};

}  // namespace fieldops

#pragma once
// ClipPlayer: one-shot sounds at a point in the world (a headshot, an explosion) on a small set of
// pooled sound sources, so playing a sound creates nothing. The sources are made once per engine,
// on the first sound, on an object that survives scene loads; when all of them are busy, the one
// started longest ago is taken over.

#include "engine/math/math.h"

namespace fieldops {

class AudioClip;
class AudioSource;

class ClipPlayer {
 public:
  static constexpr int kSources = 16;

  /// Plays `clip` once at `position`. `spatialBlend` 0 is plain stereo, 1 fully positional.
  /// Returns the source used.
  static AudioSource* PlayClipAtPoint(AudioClip& clip, Vector3 position, float volume = 1.0f,
                                      float spatialBlend = 1.0f, float pitch = 1.0f,
                                      float minDistance = 1.0f, float maxDistance = 500.0f);
  /// Makes the sources now (a scene builder can call it so the first sound costs nothing).
  static void Prewarm();
};

}  // namespace fieldops

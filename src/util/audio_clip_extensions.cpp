/*
 * Builds a temporary object with its own audio source, starts the clip on it and schedules the
 * object's destruction after the clip's length.
 */
#include "util/audio_clip_extensions.h"

#include "engine/audio/audio_source.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/time/time.h"

namespace fieldops {

void AudioClipExtensions::PlayClipAtPoint(AudioClip& audioClip, Vector3 position, float volume,
                                          float pitch, float pan) {
  // The caller's time scale comes back even when setting up the object throws.
  struct RestoreTimeScale {
    // Must be read before the scale is set to 1 below; captured later, it would hold 1, and a game
    // paused at 0 would start running again.
    float scale = Time::timeScale();
    ~RestoreTimeScale() { Time::SetTimeScale(scale); }
  } restore;
  Time::SetTimeScale(1.0f);

  GameObject& object = GameObject::Create("One-shot audio");
  object.transform().SetPosition(position);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(&audioClip);
  source.SetVolume(volume);
  source.SetPitch(pitch);
  source.SetPanStereo(pan);
  source.Play();
  Object::Destroy(&object, audioClip.length());
}

}  // namespace fieldops

/*
 * Gives each row of the sound table its own audio source when the manager wakes, then starts,
 * stops and queries those sources by name. Awake writes the source into the row, and Play, Stop
 * and isThisSoundPlaying read it from there, so they depend on Awake having run. Names are looked
 * up by a walk through the table in order.
 */
#include "services/audio_manager.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/math/random.h"

namespace fieldops {

namespace {

// `what` follows the name directly, so it must bring its own leading space.
void WarnSound(std::string_view name, std::string_view what) {
  std::string line = "Sound: ";
  line += name;
  line += what;
  Debug::LogWarning(line);
}

}  // namespace

void AudioManager::Awake() {
  // A second manager leaves before it adds any source, so only the surviving object carries them.
  // The comparison lets the instance itself pass.
  if (instance && instance.get() != this) {
    Object::Destroy(&gameObject());
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(&gameObject());

  // Taken by reference: the source must land in the table's own row, not in a copy.
  for (Sound& sound : sounds) {
    AudioSource& source = gameObject().AddComponent<AudioSource>();
    // Sources start only when asked: re-showing the manager's object must not set off every
    // sound of the table at once.
    source.SetPlayOnAwake(false);
    sound.source = &source;

    // Stays null for a random row without clips. That row still gets a source and its settings, so
    // Play finds the name and gives no "not found" warning.
    AudioClip* clip = nullptr;
    if (sound.playRandomClip) {
      if (sound.audioClips.empty()) {
        // An authoring slip: the row stays silent rather than reading past an empty list.
        WarnSound(sound.name, " has no clips to choose from!");
      } else {
        const int count = static_cast<int>(sound.audioClips.size());
        // Picked once, here: Play does not choose again, so the row keeps this clip from one Play
        // to the next.
        clip = sound.audioClips[static_cast<std::size_t>(Random::Range(0, count))].get();
      }
    } else {
      clip = sound.audioClip.get();
    }
    source.SetClip(clip);
    source.SetVolume(sound.volume);
    source.SetPitch(sound.pitch);
    source.SetLoop(sound.loop);
  }
}

const Sound* AudioManager::Find(std::string_view nameOfSound) const {
  for (const Sound& sound : sounds) {
    if (sound.name == nameOfSound) return &sound;
  }
  return nullptr;
}

const Sound* AudioManager::FindOrWarn(std::string_view nameOfSound) const {
  const Sound* sound = Find(nameOfSound);
  if (sound == nullptr) WarnSound(nameOfSound, " not found!");
  return sound;
}

void AudioManager::Play(std::string_view nameOfSound) {
  if (const Sound* sound = FindOrWarn(nameOfSound)) {
    // A known name whose source is gone is skipped without a warning.
    if (AudioSource* source = sound->source.get()) source->Play();
  }
}

void AudioManager::Stop(std::string_view nameOfSound) {
  if (const Sound* sound = FindOrWarn(nameOfSound)) {
    if (AudioSource* source = sound->source.get()) source->Stop();
  }
}

bool AudioManager::isThisSoundPlaying(std::string_view nameOfSound) const {
  const Sound* sound = Find(nameOfSound);
  if (sound == nullptr) return false;
  const AudioSource* source = sound->source.get();
  // A row without a source counts as not playing.
  return source != nullptr && source->isPlaying();
}

}  // namespace fieldops

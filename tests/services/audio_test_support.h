#pragma once
// Shared set-up of the sound tests: an engine, a few clips and an audio manager built from a
// table, the way a scene would author it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "services/audio_manager.h"
#include "services/sound.h"

namespace fieldops::test {

inline constexpr double kFrame = 1.0 / 60.0;

class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() {
    AudioLog::Clear();
    AudioListener::SetVolume(1.0f);
  }
  ~AudioFixture() override { AudioListener::SetVolume(1.0f); }

  AudioClip& Clip(std::string_view name, float seconds) {
    clips_.push_back(std::make_unique<AudioClip>(name, seconds));
    return *clips_.back();
  }

  static Sound Row(std::string_view name, AudioClip& clip, bool loop = false) {
    Sound s;
    s.name = name;
    s.audioClip = &clip;
    s.loop = loop;
    s.volume = 1.0f;
    s.pitch = 1.0f;
    return s;
  }

  /// A manager whose table is in place before its creation step, as an authored one is.
  static AudioManager& MakeManager(std::vector<Sound> rows, std::string_view objectName = "Audio") {
    GameObject& go = GameObject::Create(objectName);
    go.SetActive(false);
    AudioManager& manager = go.AddComponent<AudioManager>();
    manager.sounds = std::move(rows);
    go.SetActive(true);
    return manager;
  }

  /// Play entries of the audio log for `clip`.
  static int PlaysOf(std::string_view clip) {
    int n = 0;
    for (std::size_t i = 0; i < AudioLog::size(); ++i) {
      const AudioLogEntry& e = AudioLog::at(i);
      if (e.event == AudioEvent::Play && e.clipName() == clip) ++n;
    }
    return n;
  }

  LogCapture log;
  Engine engine;

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
};

}  // namespace fieldops::test

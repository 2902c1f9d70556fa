#pragma once
// AudioManager: plays every named sound of the game (music, button clicks, call-outs, effects).
// It lives through the whole run: the first one created becomes the instance and survives scene
// loads; a copy placed in a later scene removes its whole object at creation, so the first table
// is the only one ever used.
//
// Each row gets its own source, so playing a sound that already plays restarts it (one voice per
// name) and never interrupts another sound. The master volume is not touched here; the sound
// switch and the settings panel own it.
//
// Callers reach it only through `instance` and skip their request when it is empty:
//
//   if (AudioManager* audio = AudioManager::instance.get()) audio->Play("CTWin");

#include <string_view>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "services/sound.h"

namespace fieldops {

class AudioManager final : public Component {
 public:
  /// The one live manager; empty until the first is created.
  static inline Ref<AudioManager> instance;

  /// The table, in authored order.
  std::vector<Sound> sounds;

  /// Starts the sound from its beginning. A name not in the table writes the warning
  /// "Sound: <name> not found!" and does nothing else.
  void Play(std::string_view nameOfSound);
  /// Stops the sound if it plays. A name not in the table warns as Play does.
  void Stop(std::string_view nameOfSound);
  /// Whether the sound plays now. A name not in the table is simply not playing: false, and no
  /// warning, because asking is harmless and its only caller plays the sound next, which warns.
  bool isThisSoundPlaying(std::string_view nameOfSound) const;

  AudioManager() = default;
  AudioManager(const AudioManager& other) = default;

 protected:
  void Awake() override;

 private:
  /// The first row named `nameOfSound`; later rows of the same name are never reached.
  const Sound* Find(std::string_view nameOfSound) const;
  /// Find, or the "not found" warning and null.
  const Sound* FindOrWarn(std::string_view nameOfSound) const;
};

}  // namespace fieldops

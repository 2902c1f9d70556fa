/*
 * Sets the listener volume once, at Start, to 1 or 0; without a profile the current volume stays.
 */
#include "services/set_audio_listener_volume.h"

#include "core/global_game_manager.h"
#include "engine/audio/audio_listener.h"

namespace fieldops {

void SetAudioListenerVolume::Start() {
  const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr) return;
  AudioListener::SetVolume(profile->settingsValues.soundOn ? 1.0f : 0.0f);
}

}  // namespace fieldops

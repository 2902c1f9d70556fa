#include "services/set_audio_listener_volume.h"

#include "core/global_game_manager.h"
#include "engine/audio_listener.h"

namespace fieldops {

void SetAudioListenerVolume::Start() {
  const GlobalGameManager* manager = GlobalGameManager::instance.get();
  if (manager == nullptr) return;
  const GlobalGameDataAsset* profile = manager->globalData.get();
  if (profile == nullptr) return;
  AudioListener::SetVolume(profile->settingsValues.soundOn ? 1.0f : 0.0f);
}

}  // namespace fieldops

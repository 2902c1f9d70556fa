/*
 * Stops the mission track before starting the menu track, because one sound never interrupts
 * another and both would play.
 */
#include "services/play_bgm_on_start.h"

#include "core/global_strings_container.h"
#include "services/audio_manager.h"

namespace fieldops {

void PlayBGMOnStart::Start() {
  AudioManager* audio = AudioManager::instance.get();
  if (audio == nullptr) return;
  audio->Stop(GlobalStringsContainer::GamePlayMusic);
  audio->Play(GlobalStringsContainer::MainMenuMusic);
}

}  // namespace fieldops

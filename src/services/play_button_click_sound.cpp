/*
 * Hooks the button on the same object to the audio manager, so that each click plays the shared
 * click sound.
 */
#include "services/play_button_click_sound.h"

#include <string>

#include "core/global_strings_container.h"
#include "engine/widgets/button.h"
#include "engine/debug.h"
#include "services/audio_manager.h"

namespace fieldops {

void PlayButtonClickSound::Start() {
  Button* button = GetComponent<Button>();
  if (button == nullptr) {
    std::string line = "PlayButtonClickSound on \"";
    line += name();
    line += "\" has no button to listen to";
    Debug::LogWarning(line);
    return;
  }
  button->onClick.AddListener(this, &PlayButtonClickSound::PlayButtonClick);
}

void PlayButtonClickSound::PlayButtonClick() {
  // Looked up at click time, so a manager created after Start is still found; with none, the click
  // stays silent.
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Play(GlobalStringsContainer::ButtonClickSound);
  }
}

}  // namespace fieldops

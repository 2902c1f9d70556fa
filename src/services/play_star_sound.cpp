#include "services/play_star_sound.h"

#include "core/global_strings_container.h"
#include "engine/time/time.h"
#include "services/audio_manager.h"

namespace fieldops {

namespace {
constexpr float kDelaySeconds = 0.3f;
}  // namespace

void PlayStarSound::Awake() { src = GetComponent<AudioSource>(); }

// One routine per activation; deactivation stops it with the object's other routines.
void PlayStarSound::OnEnable() { StartCoroutine(PlayAfterDelay()); }

Routine PlayStarSound::PlayAfterDelay() {
  float elapsed = 0.0f;
  for (;;) {
    elapsed += Time::unscaledDeltaTime();
    if (elapsed >= kDelaySeconds) break;
    co_await NextFrame{};
  }
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Play(GlobalStringsContainer::STARSOUND);
  }
}

}  // namespace fieldops

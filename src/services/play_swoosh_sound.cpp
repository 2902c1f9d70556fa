#include "services/play_swoosh_sound.h"

#include "core/global_strings_container.h"
#include "services/audio_manager.h"

namespace fieldops {

namespace {
constexpr float kLeadSeconds = 0.3f;
}  // namespace

void PlaySwooshSound::Awake() {
  tweenAnimation = GetComponent<TweenAnimation>();
  if (TweenAnimation* tween = tweenAnimation.get()) {
    tween->onPlay.AddListener(this, &PlaySwooshSound::PlaySound);
  }
}

void PlaySwooshSound::PlaySound() {
  const TweenAnimation* tween = tweenAnimation.get();
  if (tween == nullptr) return;
  // A negative delay (an animation shorter than the lead) runs at the next due check.
  Invoke("PlayClip", [this] { PlayClip(); }, tween->duration - kLeadSeconds);
}

void PlaySwooshSound::PlayClip() {
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Play(GlobalStringsContainer::PANELANIMATIONSOUND);
  }
}

}  // namespace fieldops

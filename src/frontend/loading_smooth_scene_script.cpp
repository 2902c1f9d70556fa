/*
 * Works in two phases: Start restores the time scale, stops the music and schedules a delayed
 * call, and that call only raises a flag. Update waits for the flag, then polls the mission
 * scene's progress and loads it once complete.
 */
#include "frontend/loading_smooth_scene_script.h"

#include "core/global_strings_container.h"
#include "engine/objects/scene_manager.h"
#include "engine/time/time.h"
#include "kits/tween/text_tween.h"
#include "services/audio_manager.h"

namespace fieldops {

namespace {
/// The progress figure runs a little past the delay, so the scene change cuts it short.
constexpr float kFigureSeconds = 2.1f;
}  // namespace

void LoadingSmoothSceneScript::Start() {
  if (Time::timeScale() != 1.0f) Time::SetTimeScale(1.0f);
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Stop(GlobalStringsContainer::MainMenuMusic);
    audio->Stop(GlobalStringsContainer::GamePlayMusic);
  }
  if (Text* text = loadingText.get()) TextTween::Animate(*text, "100", kFigureSeconds, false, ScrambleMode::None);
  Invoke("CanLoadGameplay", [this] { CanLoadGameplay(); }, kDelaySeconds);
}

void LoadingSmoothSceneScript::CanLoadGameplay() { loadGameplay = true; }

void LoadingSmoothSceneScript::Update() {
  // The bar also stays untouched during the delay.
  if (!loadGameplay) return;
  const float progress = SceneManager::GetStreamProgressForLevel(GlobalStringsContainer::GAMEPLAY);
  if (Slider* slider = loadingSlider.get()) slider->SetValue(progress);
  // Anything below exactly 1 only moves the bar; the check is repeated on the next frame.
  if (progress == 1.0f) SceneManager::LoadScene(GlobalStringsContainer::GAMEPLAY);
}

}  // namespace fieldops

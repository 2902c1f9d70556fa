/*
 * Counts the mission down from 600 seconds in a single routine, LoseTime, which Start launches and
 * which waits on scaled game time. Setting the time scale to 0 is therefore how the extra-time
 * prompt holds the clock: the routine stays suspended in its wait until CloseExtraTimePrompt sets
 * the scale back to 1. The shared state is levelTime, lowered by the routine and raised by a
 * completed video. While canCalculateTime is false, neither the prompt nor the reward can act.
 */
#include "mission/time_manager.h"

#include <cmath>
#include <cstdio>

#include "core/global_strings_container.h"
#include "engine/time/time.h"
#include "kits/ads/ad_service.h"
#include "mission/counter_terrorist_game_manager.h"
#include "util/screen_objects.h"

namespace fieldops {

namespace {

constexpr float kStartingTime = 600.0f;
constexpr float kPromptInterval = 30.0f;
constexpr float kWarningBelow = 10.0f;

int WholeMinutes(float seconds) { return static_cast<int>(seconds / 60.0f); }

using screen::SetShown;
bool Showing(const Ref<GameObject>& object) { return screen::IsShowing(object); }

}  // namespace

void TimeManager::Awake() {
  if (!instance) instance = this;
}

void TimeManager::OnEnable() {
  AdService::OnRewardedVideoCompletedEvent.Add(this, &TimeManager::OnRewardedVideoCompleted);
}

void TimeManager::OnDisable() {
  AdService::OnRewardedVideoCompletedEvent.Remove(this, &TimeManager::OnRewardedVideoCompleted);
}

void TimeManager::Start() {
  extraTimeVideo_.Cancel();
  canCalculateTime = true;
  levelTime = kStartingTime;
  elapsedTime = 0.0f;
  if (Slider* slider = timeSlider.get()) {
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(levelTime);
    slider->SetValue(levelTime);
  }
  // LoseTime copies levelTime into levelMaxTime as it begins, so levelTime has to be set before
  // this call.
  StartCoroutine(LoseTime());
  // Every mission begins unpaused, whatever the previous screen left behind.
  Time::SetTimeScale(1.0f);
}

Routine TimeManager::LoseTime() {
  levelMaxTime = levelTime;
  // The loop ends at 1, not 0: from 600 it makes 599 ticks and then fails the level. Seconds added
  // during a wait lengthen it, because levelTime is read again on each pass.
  while (levelTime > 1.0f) {
    co_await WaitForSeconds(1.0f);
    levelTime -= 1.0f;
    elapsedTime += 1.0f;
    if (basedOnSlider) {
      if (Image* fill = timeFillimage.get()) fill->SetFillAmount(levelTime / levelMaxTime);
      // The counter grows by exactly 1 per tick, so the remainder is exactly 0 at 30, 60, 90 and
      // so on.
      if (elapsedTime > 0.0f && std::fmod(elapsedTime, kPromptInterval) == 0.0f) {
        PromptToGetExtraTime();
      }
    }
    if (basedOnText) WriteTimeText();
    if (levelTime < kWarningBelow) {
      // First reached with 9 seconds left. The isPlaying test keeps each tick from restarting a
      // warning that still sounds.
      if (AudioSource* warning = lessTimeRemainingAudio.get(); warning != nullptr && !warning->isPlaying()) {
        warning->Play();
      }
    }
  }
  LevelFailed();
}

void TimeManager::WriteTimeText() {
  Text* text = timeText.get();
  if (text == nullptr) return;
  const int seconds = static_cast<int>(std::fmod(levelTime, 60.0f));
  const int written = std::snprintf(textBuffer_.data(), textBuffer_.size(), "TIME: %d:%d",
                                    WholeMinutes(levelTime), seconds);
  // A negative count means formatting failed, and the old text stays. 65 seconds gives "TIME:
  // 1:5".
  if (written > 0) text->SetText(std::string_view(textBuffer_.data(), static_cast<std::size_t>(written)));
}

std::string TimeManager::GetTimeTaken() const {
  const int seconds = static_cast<int>(std::lround(std::fmod(levelTime, 60.0f)));
  return std::to_string(WholeMinutes(levelTime)) + ":" + std::to_string(seconds);
}

void TimeManager::PromptToGetExtraTime() {
  if (!canCalculateTime) return;
  const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  if (mission != nullptr && Showing(mission->gameplayUI.levelFailedPanel)) return;
  Time::SetTimeScale(0.0f);
  SetShown(getExtraTimePanel, true);
}

void TimeManager::ButtonClicked(std::string_view buttonName) {
  if (buttonName == "NoExtraTime") {
    // Closing a prompt that is not up must not release a game frozen by something else (the
    // pause or an end screen).
    if (Showing(getExtraTimePanel)) CloseExtraTimePrompt();
  } else if (buttonName == "GetExtraTime") {
    // Only a prompt that is up (and a clock that still runs) can ask for its video. Asking again
    // is allowed: a video the player closed early never completes.
    if (!Showing(getExtraTimePanel) || !canCalculateTime) return;
    if (ads::RewardedVideoReady()) {
      SetShown(noRewardedVideoPanel, false);
      extraTimeVideo_.Show();
    } else {
      SetShown(noRewardedVideoPanel, true);
      ads::LoadRewardedVideo();
    }
  }
}

void TimeManager::OnRewardedVideoCompleted() {
  if (!extraTimeVideo_.TakeCompletion()) return;
  if (!Showing(getExtraTimePanel) || !canCalculateTime) return;
  // The count-down is still suspended in its wait and goes on from the new value: 570 left at the
  // first prompt becomes 630.
  levelTime += extraTimeSeconds;
  CloseExtraTimePrompt();
}

void TimeManager::CloseExtraTimePrompt() {
  // A video still playing when the player declines grants nothing afterwards.
  extraTimeVideo_.Cancel();
  SetShown(noRewardedVideoPanel, false);
  Time::SetTimeScale(1.0f);
  SetShown(getExtraTimePanel, false);
}

void TimeManager::LevelFailed() {
  StopAllCoroutines();
  // The flag drops before the event is raised, so its handlers already find the clock stopped.
  CanCalculateTime(false);
  OnTimeUpEvent.Raise();
  if (AudioSource* warning = lessTimeRemainingAudio.get()) warning->Stop();
}

void TimeManager::CanCalculateTime(bool calculate) {
  canCalculateTime = calculate;
  if (calculate) return;
  // levelTime keeps its value here, so GetTimeTaken still reports what was left when the clock
  // stopped.
  SetShown(timeUI, false);
  if (Slider* slider = timeSlider.get()) slider->gameObject().SetActive(false);
  if (Text* text = timeText.get()) text->SetText("0:00");
  StopAllCoroutines();
}

void TimeManager::ToggleTimeScaleToOneAndZero(bool changeTimeScaleToOne) {
  Time::SetTimeScale(changeTimeScaleToOne ? 1.0f : 0.0f);
}

}  // namespace fieldops

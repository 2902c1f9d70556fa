#pragma once
// TimeManager: the mission clock. It counts the mission time down once per second of game time
// (standing still while the game is frozen, slower in slow motion), shows it, plays a warning in
// the last seconds and, when the time is used up, stops itself and raises OnTimeUpEvent, on which
// the mission manager fails the mission. It also gives the end screens their clock text and runs
// the extra-time prompt.
//
// Extra time. With `basedOnSlider` the prompt opens every 30 seconds and freezes the game.
// "NoExtraTime" closes it and lets the game run on. "GetExtraTime" plays a rewarded video
// (placement 7); the video's completion adds `extraTimeSeconds` and lets the game run on. Only a
// video this prompt asked for, completed while the prompt still shows, grants anything: the end
// screen's double-coins video must never restart a clock behind the complete screen. With no
// video ready the prompt stays, shows `noRewardedVideoPanel` when there is one and asks for a
// video to be loaded; "NoExtraTime" is always the way out.

#include <array>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "core/game_events.h"
#include "services/ads_helper.h"

namespace fieldops {

class TimeManager : public Component {
 public:
  /// Each tick updates the fill image, and the 30-second extra-time prompt is active.
  bool basedOnSlider = false;
  /// Each tick writes the time text.
  bool basedOnText = true;

  /// The mission's timer; empty once its scene is gone.
  static inline Ref<TimeManager> instance;
  /// Raised once when the time is used up (the one game event of that name).
  static inline Event<>& OnTimeUpEvent = GameEvents::OnTimeUpEvent;

  /// Set up at the start to run from 0 to the starting time; not moved afterwards. Optional.
  Ref<Slider> timeSlider;
  /// The extra-time prompt with its two buttons.
  Ref<GameObject> getExtraTimePanel;
  /// Shown inside the prompt when "GetExtraTime" finds no video ready. Optional.
  Ref<GameObject> noRewardedVideoPanel;
  /// The time display, hidden when the clock stops. Optional.
  Ref<GameObject> timeUI;
  /// The low-time warning.
  Ref<AudioSource> lessTimeRemainingAudio;
  /// Fill bar of the remaining time. Optional.
  Ref<Image> timeFillimage;
  /// The remaining time as text. Optional.
  Ref<Text> timeText;

  /// Remaining seconds, whole numbers.
  float levelTime = 600.0f;
  /// Seconds counted so far.
  float elapsedTime = 0.0f;
  /// The starting time, kept when the count-down starts.
  float levelMaxTime = 0.0f;
  /// True while the clock runs; the extra-time prompt only opens while it is.
  bool canCalculateTime = false;
  /// Seconds one watched extra-time video adds.
  float extraTimeSeconds = 60.0f;

  /// The count-down, a timed routine in scaled game time.
  Routine LoseTime();
  /// The end screens' clock text: the remaining minutes and seconds, unpadded ("2:5").
  std::string GetTimeTaken() const;
  /// Opens the extra-time prompt, only while the clock runs and the failed screen is not up.
  void PromptToGetExtraTime();
  /// The prompt's buttons: "GetExtraTime" and "NoExtraTime"; other names do nothing.
  void ButtonClicked(std::string_view buttonName);
  /// Time up: stops the clock, raises OnTimeUpEvent, stops the warning.
  void LevelFailed();
  /// Starts or stops counting. False stops the count-down for good and shows "0:00"; true only
  /// sets the flag.
  void CanCalculateTime(bool calculate);
  /// For authored controls: the global time scale to 1 (true) or 0 (false).
  void ToggleTimeScaleToOneAndZero(bool changeTimeScaleToOne);

  /// Whether an extra-time video this prompt asked for is being watched.
  bool extraTimeVideoRequested() const { return extraTimeVideo_.pending(); }

  TimeManager() = default;
  TimeManager(const TimeManager&) = default;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnRewardedVideoCompleted();
  void CloseExtraTimePrompt();
  void WriteTimeText();

  ads::RewardedVideoRequest extraTimeVideo_;
  /// The text is formatted here so a tick never allocates.
  std::array<char, 32> textBuffer_{};
};

}  // namespace fieldops

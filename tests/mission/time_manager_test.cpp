// The mission clock: its count-down and texts, the warning, time up, and the extra-time prompt
// with its rewarded video.

#include <gtest/gtest.h>

#include "mission/mission_scene.h"

namespace fieldops::testing {
namespace {

// Runs the mission clock in a loaded mission and checks its ticks, texts, warning, time up and
// extra-time prompt. The prompt freezes the game by setting the global time scale to 0, and
// declining or a fully watched video sets it back to 1. RunSeconds keeps advancing while the scale
// is 0, which is how the tests show that the clock stands still. Values in setup are changed
// before LoadMission, and several tests write levelTime directly to reach a late moment quickly.
class TimeManagerTest : public ::testing::Test, public MissionWorld {};

TEST_F(TimeManagerTest, CountsDownOncePerSecondWithUnpaddedTexts) {
  LoadMission();
  EXPECT_EQ(TimeManager::instance.get(), clock);
  EXPECT_EQ(ui.clockText->text(), "TIME: --") << "the first text comes one second after the start";
  // Half a second off the ticks, so that no check sits on a tick's frame.
  RunSeconds(1.5);
  EXPECT_EQ(ui.clockText->text(), "TIME: 9:59");
  EXPECT_FLOAT_EQ(clock->elapsedTime, 1.0f);
  // The next tick leaves 545 seconds, which is 9 * 60 + 5, and the seconds are not padded: "9:5".
  clock->levelTime = 546.0f;
  RunSeconds(1.0);
  EXPECT_EQ(ui.clockText->text(), "TIME: 9:5");

  struct Case {
    float remaining;
    const char* taken;
  };
  // GetTimeTaken formats levelTime, the time remaining, despite its name: 125 is 2 * 60 + 5 and
  // gives "2:5", while elapsedTime is only about 2 here.
  for (const Case c : {Case{125, "2:5"}, Case{600, "10:0"}, Case{59, "0:59"}, Case{1, "0:1"}}) {
    clock->levelTime = c.remaining;
    EXPECT_EQ(clock->GetTimeTaken(), c.taken);
  }
}

TEST_F(TimeManagerTest, RunsOutOnTheTickThatShowsOneSecondAfter599Ticks) {
  LoadMission();
  EventCounter timeUp(GameEvents::OnTimeUpEvent);
  // 598 ticks leave 2 seconds.
  RunSeconds(598.5);
  EXPECT_FLOAT_EQ(clock->levelTime, 2.0f);
  EXPECT_EQ(ui.clockText->text(), "TIME: 0:2");
  EXPECT_TRUE(ui.warning->isPlaying()) << "from the tick to 9 seconds on";
  EXPECT_EQ(timeUp.count, 0);

  RunSeconds(1.0);
  // Time up comes with one second still on the clock: 600 - 599 = 1. The text therefore jumps from
  // "0:2" to the fixed "0:00" and never shows "0:1".
  EXPECT_FLOAT_EQ(clock->levelTime, 1.0f);
  EXPECT_FLOAT_EQ(clock->elapsedTime, 599.0f);
  EXPECT_EQ(timeUp.count, 1);
  EXPECT_EQ(ui.clockText->text(), "0:00");
  EXPECT_FALSE(ui.timeUI->activeSelf());
  EXPECT_FALSE(ui.warning->isPlaying());
  EXPECT_FALSE(clock->canCalculateTime);

  // The scale is forced to 1 so that game time surely passes. Otherwise a frozen game could hide a
  // clock that is still ticking.
  Time::SetTimeScale(1.0f);
  RunSeconds(3.0);
  EXPECT_EQ(timeUp.count, 1) << "no tick after time up";
  EXPECT_FLOAT_EQ(clock->levelTime, 1.0f);
}

TEST_F(TimeManagerTest, TheWarningStartsAtNineSecondsAndIsNotRestartedWhilePlaying) {
  LoadMission();
  clock->levelTime = 11.0f;
  RunSeconds(1.5);
  EXPECT_FALSE(ui.warning->isPlaying()) << "10 seconds left";
  RunSeconds(1.0);
  ASSERT_TRUE(ui.warning->isPlaying()) << "9 seconds left";
  const float position = ui.warning->time();
  RunSeconds(1.0);
  // Playback began about half a second before position was read. A restart on the tick to 8 would
  // put it half a second in again, not further on.
  EXPECT_GT(ui.warning->time(), position) << "not restarted";
}

TEST_F(TimeManagerTest, PromptOpensEveryThirtySecondsAndNoExtraTimeResumes) {
  // The periodic prompt depends on this setting: the run-out test leaves it alone and passes 598
  // seconds without being frozen.
  setup.clockOnSlider = true;
  LoadMission();
  RunSeconds(29.5);
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  EXPECT_LT(clock->timeFillimage->fillAmount(), 1.0f);
  RunSeconds(0.6);
  EXPECT_TRUE(ui.extraTimePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  RunSeconds(5.0);
  EXPECT_FLOAT_EQ(clock->levelTime, 570.0f) << "frozen behind the prompt";

  clock->ButtonClicked("SomethingElse");
  EXPECT_TRUE(ui.extraTimePanel->activeSelf());
  // A video the prompt did not ask for grants nothing.
  AdService::OnRewardedVideoCompletedEvent.Raise();
  EXPECT_TRUE(ui.extraTimePanel->activeSelf());
  EXPECT_FLOAT_EQ(clock->levelTime, 570.0f);
  clock->ButtonClicked("NoExtraTime");
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The five frozen seconds do not count towards the next prompt. Only 30 further seconds of game
  // time bring it up, and the clock then reads 600 - 60 = 540.
  RunSeconds(30.05);
  EXPECT_TRUE(ui.extraTimePanel->activeSelf()) << "again at 60 seconds";
  EXPECT_FLOAT_EQ(clock->levelTime, 540.0f);
}

TEST_F(TimeManagerTest, PromptStaysAwayFromTheFailedScreenAndAStoppedClock) {
  setup.clockOnSlider = true;
  LoadMission();
  ui.failedPanel->SetActive(true);
  // The prompt is requested by hand, once with only the failed screen up and once with only the
  // clock stopped, so each condition has to refuse it by itself. A refused prompt must also leave
  // the time scale at 1.
  clock->PromptToGetExtraTime();
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  ui.failedPanel->SetActive(false);
  clock->CanCalculateTime(false);
  EXPECT_EQ(ui.clockText->text(), "0:00");
  clock->PromptToGetExtraTime();
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  RunSeconds(2.0);
  EXPECT_FLOAT_EQ(clock->levelTime, 600.0f) << "stopped for good";
}

TEST_F(TimeManagerTest, AWatchedVideoGrantsSixtySecondsAndLetsTheGameRunOn) {
  setup.clockOnSlider = true;
  LoadMission();
  RunSeconds(30.05);
  ASSERT_TRUE(ui.extraTimePanel->activeSelf());
  ASSERT_TRUE(ads->IsRewardedVideoAvailable(7));
  clock->ButtonClicked("GetExtraTime");
  EXPECT_EQ(ads->playingRewardedVideo(), 7);
  EXPECT_TRUE(ui.extraTimePanel->activeSelf()) << "frozen while the video plays";
  const int coins = profile->coins;
  // The video plays on while game time is frozen. Its end adds 60 to the 570 seconds left, giving
  // 630, and closes the prompt.
  RunSeconds(setup.videoWatchSeconds + 0.1);
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock->levelTime, 630.0f);
  EXPECT_EQ(profile->coins, coins) << "the extra-time video is not the double-coins reward";
  EXPECT_EQ(ads->Count(AdRequestKind::LoadRewardedVideo, 7), 2) << "the next video is asked for";
}

TEST_F(TimeManagerTest, WithoutAVideoThePromptStaysWithItsWayOut) {
  setup.clockOnSlider = true;
  setup.videoLoadSeconds = 1000.0f;  // nothing ready during the test
  LoadMission();
  RunSeconds(30.05);
  // With no video loaded, the click opens a second panel over the prompt and sends no show
  // request. The game stays frozen until "NoExtraTime", which has to close both panels.
  clock->ButtonClicked("GetExtraTime");
  EXPECT_TRUE(ui.extraTimePanel->activeSelf());
  EXPECT_TRUE(ui.noVideoPanel->activeSelf());
  EXPECT_EQ(ads->Count(AdRequestKind::ShowRewardedVideo), 0);
  clock->ButtonClicked("NoExtraTime");
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  EXPECT_FALSE(ui.noVideoPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock->levelTime, 570.0f);
}

TEST_F(TimeManagerTest, AnAbandonedVideoGrantsNothing) {
  setup.clockOnSlider = true;
  LoadMission();
  RunSeconds(30.05);
  clock->ButtonClicked("GetExtraTime");
  ads->AbandonRewardedVideo();
  RunSeconds(setup.videoWatchSeconds + 0.1);
  EXPECT_TRUE(ui.extraTimePanel->activeSelf());
  EXPECT_FLOAT_EQ(clock->levelTime, 570.0f);

  // The player may try again, and a video watched to the end then grants the time.
  RunSeconds(setup.videoLoadSeconds + 0.1);
  // The wait before this click gives a new video time to load. The final 630 is 570 + 60, so the
  // abandoned attempt added nothing late.
  clock->ButtonClicked("GetExtraTime");
  RunSeconds(setup.videoWatchSeconds + 0.1);
  EXPECT_FALSE(ui.extraTimePanel->activeSelf());
  EXPECT_FLOAT_EQ(clock->levelTime, 630.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeManagerTest, TheDoubleCoinsVideoNeverRestartsTheClockBehindTheCompleteScreen) {
  setup.clockOnSlider = true;
  LoadMission();
  EventCounter timeUp(GameEvents::OnTimeUpEvent);
  // With so little time left, a clock set running again behind the complete screen would reach
  // time up within the ten seconds waited below.
  clock->levelTime = 5.0f;
  WinWith(7, 3);
  ASSERT_TRUE(ui.completePanel->activeSelf());
  const float left = clock->levelTime;
  const int coins = profile->coins;

  // This reward is also paid by a finished video, so the clock has to ignore a completion it did
  // not ask for: coins rise while levelTime and the zero time scale stay as they were.
  mission->ButtonClicked("DoubleCoins");
  RunSeconds(setup.videoWatchSeconds + 0.1);
  EXPECT_EQ(profile->coins - coins, 420) << "the reward is paid";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  RunSeconds(10.0);
  EXPECT_FLOAT_EQ(clock->levelTime, left);
  EXPECT_EQ(timeUp.count, 0);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);

  // "NoExtraTime" from a prompt that is not up does not release the complete screen either.
  clock->ButtonClicked("NoExtraTime");
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeManagerTest, ToggleTimeScaleSwitchesBetweenOneAndZero) {
  LoadMission();
  // The flag says whether time should run: false gives a scale of 0, true a scale of 1.
  clock->ToggleTimeScaleToOneAndZero(false);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  clock->ToggleTimeScaleToOneAndZero(true);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace fieldops::testing

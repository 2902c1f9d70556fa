/*
 * Runs the splash screen, the loading screen and the tips text frame by frame against their
 * timing. The splash and loading fixtures build the objects, then tests step the engine to just
 * before and just after a deadline and look at the text, the slider and the active scene. Several
 * tests begin with time frozen, as a previous scene may leave it, since a delay counted in game
 * time would then never end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/slider.h"
#include "engine/time/time.h"
#include "frontend/loading_smooth_scene_script.h"
#include "frontend/splash_screen.h"
#include "frontend/tips_script.h"
#include "frontend_test_support.h"
#include "kits/tween/text_tween.h"
#include "util/toggle_time_scale.h"

namespace fieldops::test {
namespace {

class SplashTest : public GameFixture {
 protected:
  SplashTest() {
    GameObject& go = GameObject::Create("Splash");
    line = &GameObject::Create("Line", &go.transform()).AddComponent<Text>();
    SplashScreen& splash = go.AddComponent<SplashScreen>();
    splash.timepassStrings = line;
    splash.nextSceneName = "MainMenu";
  }
  /// Runs frames until `seconds` of game time have passed since the engine started.
  void RunUntil(double seconds) {
    while (Time::timeAsDouble() + 1e-9 < seconds) engine.Step(kFrame);
  }
  Text* line = nullptr;
};

// The sampled moments lie 0.05 s either side of the changes at 2 s and 4 s, so a line that
// switches early or late is caught.
TEST_F(SplashTest, StatusLinesChangeEveryTwoSecondsAndTheNextSceneLoadsAtSix) {
  Time::SetTimeScale(0.0f);  // the scene before ended frozen
  struct Moment {
    double at;
    const char* line;
  };
  const Moment moments[] = {{0.1, "ANALYZING AREA"},
                            {1.95, "ANALYZING AREA"},
                            {2.05, "SETTING UP WEAPONS"},
                            {4.05, "GETTING SOLDIERS READY"},
                            {5.95, "GETTING SOLDIERS READY"}};
  engine.Step(kFrame);
  // RunUntil waits on game time, which stands still at scale 0, so the splash has to restore the
  // scale in its first frame.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  for (const Moment& m : moments) {
    RunUntil(m.at);
    EXPECT_EQ(line->text(), m.line) << m.at;
    EXPECT_EQ(ActiveScene(), "") << "nothing loads before 6 s";
  }
  RunUntil(6.02);
  EXPECT_EQ(line->text(), "MISSION STARTS");
  // Leaves a few frames for the requested scene to become the active one.
  engine.RunFrames(5);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

class LoadingTest : public GameFixture {
 protected:
  LoadingTest() {
    // The builder runs when the loading scene is loaded, not here. A test therefore sets
    // withTimeScaleReset before calling Load, and the loading pointer is valid only afterwards.
    loadingBuilder = [this] {
      GameObject& go = GameObject::Create("Loading");
      if (withTimeScaleReset) go.AddComponent<SetTimeScaleToOne>();
      LoadingSmoothSceneScript& script = go.AddComponent<LoadingSmoothSceneScript>();
      script.loadingSlider = &GameObject::Create("Bar", &go.transform()).AddComponent<Slider>();
      script.loadingText = &GameObject::Create("Figure", &go.transform()).AddComponent<Text>("0");
      loading = &script;
    };
  }
  LoadingSmoothSceneScript* loading = nullptr;
  bool withTimeScaleReset = false;
};

TEST_F(LoadingTest, TheMissionSceneNeverLoadsBeforeTwoSeconds) {
  Load("Loading");
  const double start = Time::timeAsDouble();
  // Time is measured from the load, and the loop stops 0.05 s short of the delay; the 0.1 s run
  // below then crosses it.
  while (Time::timeAsDouble() - start < 1.95) {
    engine.Step(kFrame);
    ASSERT_EQ(ActiveScene(), "Loading") << Time::timeAsDouble() - start;
  }
  EXPECT_FALSE(loading->loadGameplay);
  engine.RunFor(0.1);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(LoadingTest, AfterTheDelayTheBarShowsTheMissionSceneAvailableAndItLoadsAtOnce) {
  Load("Loading");
  TextTween* figure = loading->loadingText->GetComponent<TextTween>();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->endText, "100");
  EXPECT_FLOAT_EQ(figure->duration, 2.1f);
  EXPECT_FALSE(figure->richTextEnabled);
  EXPECT_EQ(figure->scrambleMode, ScrambleMode::None);

  Slider* bar = loading->loadingSlider.get();
  while (!loading->loadGameplay) engine.Step(kFrame);
  // The hand-over takes separate frames: the flag is set while the bar is still at 0, the next
  // frame fills the bar, and the one after has the mission scene active.
  EXPECT_EQ(bar->value(), 0.0f);
  EXPECT_EQ(ActiveScene(), "Loading");
  engine.Step(kFrame);
  EXPECT_EQ(bar->value(), 1.0f);
  engine.Step(kFrame);
  EXPECT_EQ(ActiveScene(), "Gameplay");
}

// The parameter says whether the scene carries the component that resets the time scale; the
// mission has to be reached either way.
class LoadingFromAFrozenMission : public LoadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadingFromAFrozenMission, StillReachesTheMissionScene) {
  withTimeScaleReset = GetParam();
  Time::SetTimeScale(0.0f);  // a finished mission's end screen
  Load("Loading");
  engine.RunFor(2.2);
  EXPECT_EQ(ActiveScene(), "Gameplay");
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScaleReset, LoadingFromAFrozenMission, ::testing::Bool());

using TipsTest = GameFixture;

TEST_F(TipsTest, ASingleTipIsAlwaysShownAndAnEmptyListKeepsTheText) {
  // Repeated with a fresh object each time, so a pick that only sometimes misses the single tip
  // would show up.
  for (int run = 0; run < 5; ++run) {
    GameObject& go = GameObject::Create("Tips");
    TipsScript& tips = go.AddComponent<TipsScript>();
    tips.tips = {"AIM FOR THE HEAD"};
    tips.tipsText = &go.AddComponent<Text>("?");
    engine.Step(kFrame);
    EXPECT_EQ(tips.tipsText->text(), "AIM FOR THE HEAD");
  }
  GameObject& go = GameObject::Create("NoTips");
  TipsScript& empty = go.AddComponent<TipsScript>();
  empty.tipsText = &go.AddComponent<Text>("authored");
  engine.Step(kFrame);
  EXPECT_EQ(empty.tipsText->text(), "authored");
  // Unchanged text alone would not reveal an exception, so the log is checked as well.
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace fieldops::test

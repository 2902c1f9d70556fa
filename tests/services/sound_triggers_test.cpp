/*
 * Checks when the components for menu music, button click, star and panel swoosh make the
 * AudioManager play their sounds. SetUp gives the manager five named rows, then each test builds
 * an object with a trigger, advances the engine by frames and asks how often a clip was played.
 * Timed sounds are checked just before and just after the moment they are due. The star counts
 * real time and the swoosh game time, which the tests tell apart by setting the time scale to 0.
 * The last test uses the bare AudioFixture and so runs without a manager.
 */
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/widgets/button.h"
#include "kits/tween/tween_animation.h"
#include "services/play_bgm_on_start.h"
#include "services/play_button_click_sound.h"
#include "services/play_star_sound.h"
#include "services/play_swoosh_sound.h"

namespace fieldops {
namespace {

using test::AudioFixture;
using test::kFrame;

class SoundTriggersTest : public AudioFixture {
 protected:
  void SetUp() override {
    // The order of the rows matters: the menu music test reads sounds[0] and expects MainMenuMusic
    // there.
    manager = &MakeManager({Row("MainMenuMusic", Clip("menu-theme", 60.0f), true),
                            Row("GamePlayMusic", Clip("mission-theme", 60.0f), true),
                            Row("ButtonClickSound", Clip("click", 0.2f)),
                            Row("STARSOUND", Clip("star", 0.5f)),
                            Row("PanelAnimation", Clip("swoosh", 0.5f))});
    engine.Step(kFrame);
  }
  bool Playing(const char* name) const { return manager->isThisSoundPlaying(name); }

  AudioManager* manager = nullptr;
};

TEST_F(SoundTriggersTest, MenuMusicReplacesMissionMusicAndRestartsFromItsBeginning) {
  manager->Play("GamePlayMusic");
  manager->Play("MainMenuMusic");
  // Lets the menu theme run to about 5 s, so that a time below 0.1 s afterwards can only mean it
  // was started again. The direct Play and the restart make the two plays counted at the end.
  engine.RunFor(5.0);
  GameObject::Create("Menu").AddComponent<PlayBGMOnStart>();
  engine.Step(kFrame);
  EXPECT_FALSE(Playing("GamePlayMusic"));
  EXPECT_TRUE(Playing("MainMenuMusic"));
  EXPECT_LT(manager->sounds[0].source->time(), 0.1f);
  EXPECT_EQ(PlaysOf("menu-theme"), 2);
}

TEST_F(SoundTriggersTest, EachClickOfTheButtonPlaysTheClickSound) {
  GameObject& go = GameObject::Create("PlayButton");
  Button& button = go.AddComponent<Button>();
  go.AddComponent<PlayButtonClickSound>();
  engine.Step(kFrame);
  ASSERT_TRUE(button.Press());
  EXPECT_TRUE(Playing("ButtonClickSound"));
  // Waits longer than the 0.2 s given for the click clip, so the second press comes after the
  // first sound has run out.
  engine.RunFor(0.5);
  ASSERT_TRUE(button.Press());
  EXPECT_EQ(PlaysOf("click"), 2);
}

TEST_F(SoundTriggersTest, ClickSoundWithoutAButtonWarnsOnce) {
  GameObject::Create("NotAButton").AddComponent<PlayButtonClickSound>();
  // Three frames rather than one: a warning repeated every frame would be counted three times.
  engine.RunFrames(3);
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

// End screens freeze the game; the star must ring all the same, 0.3 s of real time later.
TEST_F(SoundTriggersTest, StarSoundPlaysInRealTimeWhileTheGameIsFrozen) {
  GameObject& star = GameObject::Create("Star");
  // Kept inactive while it is put together, so the trigger first wakes with its AudioSource in
  // place and the time scale already 0.
  star.SetActive(false);
  star.AddComponent<AudioSource>();
  PlayStarSound& trigger = star.AddComponent<PlayStarSound>();
  Time::SetTimeScale(0.0f);
  star.SetActive(true);
  // The test does not set src; the trigger must have found the source on its own object by the
  // time it is activated.
  EXPECT_EQ(trigger.src.get(), star.GetComponent<AudioSource>());
  // 0.25 s is short of the 0.3 s wait, and the further 0.1 s makes 0.35 s, just past it.
  engine.RunFor(0.25);
  EXPECT_EQ(PlaysOf("star"), 0);
  engine.RunFor(0.1);
  EXPECT_EQ(PlaysOf("star"), 1);
  engine.RunFor(2.0);
  EXPECT_EQ(PlaysOf("star"), 1);  // once per activation
}

TEST_F(SoundTriggersTest, HidingTheStarEndsItsWaitAndShowingItAgainStartsAFreshOne) {
  GameObject& star = GameObject::Create("Star");
  star.AddComponent<PlayStarSound>();
  engine.RunFor(0.2);
  star.SetActive(false);
  engine.RunFor(1.0);
  EXPECT_EQ(PlaysOf("star"), 0);
  star.SetActive(true);
  // If the wait had gone on from before, 0.2 + 0.2 = 0.4 s would be past the 0.3 s. Counted
  // afresh, the sound falls due only within the next 0.15 s.
  engine.RunFor(0.2);
  EXPECT_EQ(PlaysOf("star"), 0);  // the earlier 0.2 s do not count
  engine.RunFor(0.15);
  EXPECT_EQ(PlaysOf("star"), 1);
}

class SwooshTest : public SoundTriggersTest {
 protected:
  // Returns the panel still inactive, so a test can set the time scale first and decide when the
  // slide starts. The duration must be set before that, because the swoosh is timed from it.
  GameObject& Panel(float duration) {
    GameObject& panel = GameObject::Create("Panel");
    panel.SetActive(false);
    TweenAnimation& tween = panel.AddComponent<TweenAnimation>();
    tween.duration = duration;
    tween.endValue = Vector3(0.0f, 100.0f, 0.0f);
    swoosh = &panel.AddComponent<PlaySwooshSound>();
    return panel;
  }
  PlaySwooshSound* swoosh = nullptr;
};

TEST_F(SwooshTest, SwooshEndsWithThePanelSlide) {
  GameObject& panel = Panel(1.0f);
  panel.SetActive(true);
  EXPECT_NE(swoosh->tweenAnimation.get(), nullptr);
  // For a slide of 1 s the swoosh must fall between 0.65 s and 0.75 s after the start, so that it
  // ends with the slide.
  engine.RunFor(0.65);
  EXPECT_EQ(PlaysOf("swoosh"), 0);
  engine.RunFor(0.1);
  EXPECT_EQ(PlaysOf("swoosh"), 1);
  engine.RunFor(1.0);
  EXPECT_EQ(PlaysOf("swoosh"), 1);
  // Every start of the slide schedules its own swoosh.
  panel.SetActive(false);
  panel.SetActive(true);
  engine.RunFor(0.8);
  EXPECT_EQ(PlaysOf("swoosh"), 2);
}

TEST_F(SwooshTest, SwooshWaitsWhileTheGameIsFrozen) {
  GameObject& panel = Panel(1.0f);
  Time::SetTimeScale(0.0f);
  panel.SetActive(true);
  // Three seconds of real time are far more than the wait, yet none of it counts at scale 0. The
  // same 0.65 s and 0.1 s as in an unfrozen slide must still pass afterwards.
  engine.RunFor(3.0);
  EXPECT_EQ(PlaysOf("swoosh"), 0);
  Time::SetTimeScale(1.0f);
  engine.RunFor(0.65);
  EXPECT_EQ(PlaysOf("swoosh"), 0);
  engine.RunFor(0.1);
  EXPECT_EQ(PlaysOf("swoosh"), 1);
}

TEST_F(SwooshTest, ASlideShorterThanTheLeadPlaysWithoutWaiting) {
  Panel(0.1f).SetActive(true);
  engine.Step(kFrame);  // the slide starts and asks for its swoosh
  EXPECT_EQ(PlaysOf("swoosh"), 0);
  engine.Step(kFrame);  // a negative delay is due at the first check after it was asked for
  EXPECT_EQ(PlaysOf("swoosh"), 1);
}

// Scenes started on their own have no manager: every trigger stays silent, nothing fails.
TEST_F(AudioFixture, TriggersWithoutAManagerDoNothing) {
  GameObject& go = GameObject::Create("Everything");
  Button& button = go.AddComponent<Button>();
  go.AddComponent<PlayButtonClickSound>();
  go.AddComponent<PlayBGMOnStart>();
  go.AddComponent<PlayStarSound>();
  TweenAnimation& tween = go.AddComponent<TweenAnimation>();
  // Short enough for the swoosh to fall due within the 1 s run, as does the star's 0.3 s wait, so
  // both timed triggers really reach their moment without a manager.
  tween.duration = 0.5f;
  go.AddComponent<PlaySwooshSound>();
  engine.RunFor(1.0);
  button.Press();
  engine.RunFor(0.1);
  EXPECT_EQ(AudioLog::size(), 0u);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

}  // namespace
}  // namespace fieldops

// The buttons of the pause, end and announcement screens, as a table where they only move on, and
// one case each where they act on the screen they sit on.

#include <gtest/gtest.h>

#include <optional>

#include "frontend/main_menu_manager.h"
#include "mission/mission_scene.h"

namespace fieldops::testing {
namespace {

// Loads missions, wins them and works the buttons of their screens, then checks the active scene,
// the saved records, the coins, the panels and the ad requests. Values in setup have to be set
// before LoadMission, and WinWith brings up the end screens whose buttons are tested. Pressing a
// widget through ui covers its wiring, while ButtonClicked hands a name straight to the mission.
// Scene changes are read after an engine step. Preferences and the game object carry state from
// one load to the next within a test.
class EndScreenButtonsTest : public ::testing::Test, public MissionWorld {};

// Goes through the widgets themselves, so a button tied to the wrong name fails here; tests that
// call ButtonClicked would not notice.
TEST_F(EndScreenButtonsTest, EveryButtonIsWiredToItsName) {
  LoadMission();
  ui.autoFire->Press();
  EXPECT_TRUE(game->isAutoFiringEnabled);
  ui.pause->Press();
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  ui.resume->Press();
  EXPECT_FALSE(ui.pausePanel->activeSelf());
  ui.home->Press();
  engine.Step(kFrame);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(EndScreenButtonsTest, SceneButtonsLoadTheirScene) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case c : {Case{"Restart", "Gameplay"}, Case{"Home", "MainMenu"}, Case{"Close", "Loading"},
                       Case{"ModeChange", "MainMenu"}}) {
    SCOPED_TRACE(c.button);
    // Every row needs a newly loaded and won mission, because the button of the row before has
    // left the scene.
    LoadMission();
    WinWith(1, 0);
    mission->ButtonClicked(c.button);
    engine.Step(kFrame);
    EXPECT_EQ(ActiveScene(), c.scene);
  }
  LoadMission();
  mission->ButtonClicked("NoSuchButton");
  mission->ButtonClicked("restart");  // names match exactly
  engine.Step(kFrame);
  EXPECT_EQ(ActiveScene(), "Gameplay");
  // The scene name would be the same after a restart, so the unchanged manager instance is what
  // proves that nothing was loaded.
  EXPECT_EQ(CounterTerroristGameManager::instance.get(), mission) << "the same scene, not reloaded";
}

TEST_F(EndScreenButtonsTest, AutoFireFlipsTheSwitchItsCheckAndThePreference) {
  LoadMission();
  mission->ButtonClicked("AutoFire");
  EXPECT_TRUE(game->isAutoFiringEnabled);
  EXPECT_TRUE(ui.autoFireCheck->activeSelf());
  // The default of -1 tells a preference that was never written from a stored 0.
  EXPECT_EQ(PreferenceStore::GetInt("isAutoFire", -1), 1);
  mission->ButtonClicked("AutoFire");
  EXPECT_FALSE(game->isAutoFiringEnabled);
  EXPECT_FALSE(ui.autoFireCheck->activeSelf());
  EXPECT_EQ(PreferenceStore::GetInt("isAutoFire", -1), 0);

  // A mission that starts with auto-fire on shows the check.
  game->isAutoFiringEnabled = true;
  // The switch lives on the game object, which outlasts the mission scene, so the new mission has
  // to set its check from it.
  LoadMission();
  EXPECT_TRUE(ui.autoFireCheck->activeSelf());
}

TEST_F(EndScreenButtonsTest, ModeChangeStoresTheNextSectionButNeverOnePastTheEnd) {
  struct Case {
    int section;
    int stored;
  };
  // The first two rows move on by one, from 0 to 1 and from 2 to 3. In the last section there is
  // no next one, so its own index is stored.
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{kSections - 1, kSections - 1}}) {
    SCOPED_TRACE(c.section);
    setup.section = c.section;
    LoadMission();
    // Cleared in each round so that a true value can come from this click alone.
    MainMenuManager::modeSelection = false;
    mission->ButtonClicked("ModeChange");
    EXPECT_TRUE(MainMenuManager::modeSelection) << "the menu opens on the section map";
    EXPECT_EQ(PreferenceStore::GetInt("Section", -1), c.stored);
    engine.Step(kFrame);
    EXPECT_EQ(ActiveScene(), "MainMenu");
  }
  // The flag is static and would otherwise stay set for the tests that follow.
  MainMenuManager::modeSelection = false;
}

// One win followed by "Next". The first fields set up the mission and the rest are the expected
// results; announcedBefore is both, since it also tells whether the announcement key should exist
// when no popup shows.
struct NextCase {
  const char* name;
  int section;
  int level;
  bool announcedBefore;
  int chosenLevel;
  bool popup;
  bool interstitial;
};

class NextLevelTest : public EndScreenButtonsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelTest, ChoosesTheNextLevelAnnouncesTheNextSectionOnceAndShowsInterstitials) {
  const NextCase c = GetParam();
  // The key is the index of the next section as text, so a win in section 0 looks at key "1".
  if (c.announcedBefore) PreferenceStore::SetInt(std::to_string(c.section + 1), 1);
  setup.section = c.section;
  setup.level = c.level;
  // Levels count from 0, so level + 1 makes the played level the last open one: level 2 goes with
  // three open levels.
  setup.unlockedLevels = c.level + 1;
  LoadMission();
  WinWith(1, 0);
  mission->ButtonClicked("Next");
  engine.Step(kFrame);

  // The choice is saved before the popup is answered, so these checks hold with and without it.
  EXPECT_EQ(Record(c.section).levelNum, c.chosenLevel);
  // The kill target must be that of the chosen level, or the next mission would run with the old
  // one.
  EXPECT_EQ(Record(c.section).totalEnemiesToKill,
            levels->enemiesToKillCount[static_cast<std::size_t>(c.chosenLevel)]);
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial, 3), c.interstitial ? 1 : 0);
  EXPECT_EQ(log().Contains("Game Ad Index 3"), c.interstitial);
  if (c.popup) {
    EXPECT_EQ(ActiveScene(), "Gameplay") << "the popup waits for its own buttons";
    EXPECT_TRUE(ui.modeUnlockPopup->activeSelf());
    const std::string name = levels->SectionName(c.section + 1);
    EXPECT_EQ(ui.modeUnlockDescription->text(),
              "New Mode <color=green>'" + name + "'</color> Is Unlocked, Click <color=yellow>'Change "
              "Mode'</color> To Play <color=green>'" + name + "'</color> or Play Next Level.");
    // Writing the key as the popup opens is what keeps the announcement from coming twice.
    EXPECT_TRUE(PreferenceStore::HasKey(std::to_string(c.section + 1)));
  } else {
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_EQ(PreferenceStore::HasKey(std::to_string(c.section + 1)), c.announcedBefore);
  }
}

// In these rows the popup comes at level 2 when a next section exists and has not been announced,
// and no interstitial shows with it. Without a popup, levels 0, 2 and 8 show one, and 1, 3, 10 and
// 39 do not. Level 39 is chosen again instead of 40. The row names become part of the test names,
// so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, NextLevelTest,
    ::testing::Values(NextCase{"level0", 0, 0, false, 1, false, true},
                      NextCase{"level1", 0, 1, false, 2, false, false},
                      NextCase{"level2Announces", 0, 2, false, 3, true, false},
                      NextCase{"level2AlreadyAnnounced", 0, 2, true, 3, false, true},
                      NextCase{"level3", 0, 3, true, 4, false, false},
                      NextCase{"level8", 1, 8, false, 9, false, true},
                      NextCase{"level10", 1, 10, false, 11, false, false},
                      NextCase{"lastLevelPlaysItAgain", 2, 39, false, 39, false, false},
                      NextCase{"lastSectionAnnouncesNothing", kSections - 1, 2, false, 3, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EndScreenButtonsTest, ThePopupsButtonsSwitchSectionOrPlayTheChosenLevel) {
  setup.level = 2;
  setup.unlockedLevels = 3;
  LoadMission();
  WinWith(1, 0);
  mission->ButtonClicked("Next");
  ASSERT_TRUE(ui.modeUnlockPopup->activeSelf());
  // "Next" has already saved level 3, so closing the popup has just the scene to load.
  ASSERT_TRUE(ui.close->Press());
  engine.Step(kFrame);
  EXPECT_EQ(ActiveScene(), "Loading");
  EXPECT_EQ(Record(0).levelNum, 3);

  // The level just chosen, won, and "Next" again: the announcement is not repeated.
  setup.level = Record(0).levelNum;
  setup.unlockedLevels = Record(0).totalUnlockedLevels;
  LoadMission();
  EXPECT_EQ(Record(0).levelNum, 3);
  WinWith(1, 0);
  mission->ButtonClicked("Next");
  engine.Step(kFrame);
  EXPECT_EQ(ActiveScene(), "Loading");
  EXPECT_EQ(Record(0).levelNum, 4);
}

// Level 2 with three levels open is a win that asks for a rating, and the complete screen waits
// for the answer.
TEST_F(EndScreenButtonsTest, RateYesRepeatsTheCompletionAndRateNoShowsTheCompleteScreen) {
  setup.level = 2;
  setup.unlockedLevels = 3;
  LoadMission();
  const int before = profile->coins;
  WinWith(7, 3);
  ASSERT_TRUE(ui.rateUsPanel->activeSelf());
  EXPECT_EQ(Record(0).totalUnlockedLevels, 4);

  mission->ButtonClicked("RateYes");
  EXPECT_EQ(PreferenceStore::GetInt("GameRated", 0), 1);
  EXPECT_EQ(Application::defaultLinkOpener().opened().back(), "market://details?id=com.fieldops.game");
  EXPECT_FALSE(ui.rateUsPanel->activeSelf());
  EXPECT_TRUE(ui.completePanel->activeSelf());
  // WinWith(7, 3) pays 420 coins, and the repeated completion pays them again: 420 + 420 = 840.
  // The analytics event doubles in the same way, whereas the interstitial and the unlocked level
  // do not.
  EXPECT_EQ(profile->coins - before, 840) << "the completion step ran twice";
  EXPECT_EQ(analytics->Count("S_1L3_ED"), 2);
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial, 6), 1) << "once per mission";
  EXPECT_EQ(Record(0).totalUnlockedLevels, 4) << "no second level opened";

  // "RateYes" has stored 1, which would keep the panel from showing at the second win.
  PreferenceStore::SetInt("GameRated", 0);
  LoadMission();
  WinWith(1, 0);
  ASSERT_TRUE(ui.rateUsPanel->activeSelf());
  mission->ButtonClicked("RateNo");
  EXPECT_FALSE(ui.rateUsPanel->activeSelf());
  EXPECT_TRUE(ui.completePanel->activeSelf());
  EXPECT_FALSE(ui.hud->enabled());
  EXPECT_EQ(PreferenceStore::GetInt("GameRated", -1), 0) << "asked again at the next win";
}

TEST_F(EndScreenButtonsTest, DoubleCoinsPaysOnceForItsOwnVideo) {
  LoadMission();
  // Lets the video finish loading before the win, since the offer is shown only if one is ready by
  // then.
  RunSeconds(setup.videoLoadSeconds + 0.1);
  const int before = profile->coins;
  WinWith(7, 3);
  ASSERT_TRUE(ui.doubleCoinsPanel->activeSelf()) << "a video is ready, so the offer shows";

  // A completion the button did not ask for pays nothing.
  AdService::OnRewardedVideoCompletedEvent.Raise();
  EXPECT_EQ(profile->coins - before, 420);

  // The press ties the reward to this video: 420 coins stay as they are until it ends, then become
  // 840. A later completion finds no open request and adds nothing.
  ASSERT_TRUE(ui.doubleCoins->Press());
  EXPECT_FALSE(ui.doubleCoins->interactable());
  EXPECT_EQ(ads->playingRewardedVideo(), 7);
  EXPECT_EQ(profile->coins - before, 420) << "nothing before the video ends";
  RunSeconds(setup.videoWatchSeconds + 0.1);
  EXPECT_EQ(profile->coins - before, 840);
  EXPECT_EQ(ui.coins->text(), "840");
  EXPECT_FALSE(ui.doubleCoins->Press()) << "inert afterwards";
  AdService::OnRewardedVideoCompletedEvent.Raise();
  EXPECT_EQ(profile->coins - before, 840);
}

TEST_F(EndScreenButtonsTest, WithoutAVideoTheOfferIsHiddenAndTheButtonDoesNothing) {
  // A load time far longer than the test keeps the video from ever being ready.
  setup.videoLoadSeconds = 1000.0f;
  LoadMission();
  const int before = profile->coins;
  WinWith(7, 3);
  EXPECT_FALSE(ui.doubleCoinsPanel->activeSelf());
  // Called by name because the panel is hidden. With no video to show, the button must stay usable
  // and no request may go out.
  mission->ButtonClicked("DoubleCoins");
  EXPECT_TRUE(ui.doubleCoins->interactable());
  EXPECT_EQ(ads->Count(AdRequestKind::ShowRewardedVideo), 0);
  EXPECT_EQ(profile->coins - before, 420);
}

TEST_F(EndScreenButtonsTest, WithoutAnAdServiceEveryAdStepIsSkipped) {
  Object::Destroy(&ads->gameObject());
  ads = nullptr;
  // The step lets the destruction take effect before the service is looked up again.
  engine.Step(kFrame);
  ASSERT_EQ(AdService::Instance(), nullptr);
  // In the table above, a win at level 0 leads to an interstitial on "Next", so this level does
  // reach an ad step that has to be skipped.
  setup.level = 0;
  LoadMission();
  mission->ButtonClicked("Pause");
  // The pause line is logged even with no service, unlike the line for ad index 6 checked further
  // down.
  EXPECT_TRUE(log().Contains("Game Pause Ad"));
  mission->ButtonClicked("Resume");
  WinWith(7, 3);
  EXPECT_TRUE(ui.completePanel->activeSelf());
  EXPECT_FALSE(ui.doubleCoinsPanel->activeSelf());
  EXPECT_FALSE(log().Contains("Game Ad Index 6"));
  // Neither button may depend on the service: the first does nothing harmful to the flow, and the
  // second still goes on to the loading scene.
  mission->ButtonClicked("DoubleCoins");
  mission->ButtonClicked("Next");
  engine.Step(kFrame);
  EXPECT_EQ(ActiveScene(), "Loading");
}

}  // namespace
}  // namespace fieldops::testing

// One mission from its start to its end, driven through the engine with the shooter kit. The
// enemy-death, headshot and last-wave notifications are raised by hand where the enemies and the
// wave spawner would raise them.

#include <gtest/gtest.h>

#include "mission/mission_scene.h"

namespace fieldops::testing {
namespace {

// Fills in `setup`, loads the mission, raises game events or lets time run, and reads the result
// from the widgets, the profile and the recorded ads and analytics. Changes to `setup` must come
// before LoadMission, which applies them while building the scene. RunSeconds passes real time, so
// at time scale 0 frames still run while the mission clock stands. The profile's coins outlive a
// mission, which is why the pay-out checks compare with a balance taken after loading.
class MissionFlowTest : public ::testing::Test, public MissionWorld {};

TEST_F(MissionFlowTest, StartPlaysTheChosenLevelInItsSectionAndPlacesThePlayer) {
  setup.section = 1;
  setup.level = 9;
  // The level is an index and this is a count: index 9 is the tenth level, so ten have to be open.
  setup.unlockedLevels = 10;
  LoadMission();

  EXPECT_EQ(CounterTerroristGameManager::instance.get(), mission);
  EXPECT_EQ(mission->levelDetails.get(), &Record(1)) << "the catalogue's own record, not a copy";
  // Event names count from one, so section 1 and level 9 give S_2L10.
  EXPECT_EQ(analytics->Count("S_2L10_ST"), 1);
  for (int s = 0; s < kSections; ++s) EXPECT_EQ(sections[static_cast<std::size_t>(s)]->activeSelf(), s == 1);
  // Five floors exist as assets, but just the chosen section's one is added to the navigation
  // mesh.
  EXPECT_EQ(NavMesh::dataCount(), 1);
  EXPECT_EQ(RenderSettings::skybox(), skies[1].get());

  // On the section's floor (x around 1000, y 0), one unit up, within the sampler's range.
  const Vector3 at = player->transform().position();
  EXPECT_FLOAT_EQ(at.y, 1.0f);
  EXPECT_LE(Vector3::Distance({at.x, 0, at.z}, {1000, 0, 0}), 31.0f);

  EXPECT_EQ(ui.totalEnemies->text(), std::to_string(Record(1).totalEnemiesToKill));
  EXPECT_EQ(ui.remainingTime->text(), "11") << "the level's own time figure, shown once";
  // The running clock starts from 600 seconds here, although section 1's record holds 10 + 1 = 11.
  EXPECT_FLOAT_EQ(clock->levelTime, 600.0f);
  EXPECT_TRUE(audio->isThisSoundPlaying("GamePlayMusic"));
  EXPECT_FALSE(audio->isThisSoundPlaying("MissionStartSound"));
  EXPECT_EQ(ads->Count(AdRequestKind::LoadRewardedVideo, 7), 1);
  EXPECT_FALSE(ui.testingUI->activeSelf());

  // Slightly more than one second, so the first clock tick (600 to 599) and the delayed start
  // sound are both surely past.
  RunSeconds(1.05);
  EXPECT_TRUE(audio->isThisSoundPlaying("MissionStartSound"));
  EXPECT_EQ(ui.clockText->text(), "TIME: 9:59");
}

TEST_F(MissionFlowTest, WithoutAStartPointThePlayerStaysWhereTheScenePutIt) {
  // Has to be done before the load, because building the scene copies these settings into the
  // mission.
  profile->sceneSettings[0].navMeshData = nullptr;
  LoadMission();
  EXPECT_EQ(NavMesh::dataCount(), 0);
  EXPECT_EQ(player->transform().position(), (Vector3{-500, 1, -500}));
  EXPECT_EQ(mission->RandomNavmeshLocation(10.0f), Vector3::zero());
}

TEST_F(MissionFlowTest, RandomNavmeshLocationFindsAWalkablePointNearTheManager) {
  LoadMission();
  // The draws are random, so the rule is checked over many of them. A zero vector means no point
  // was found and is passed over.
  for (int i = 0; i < 50; ++i) {
    const Vector3 p = mission->RandomNavmeshLocation(10.0f);
    if (p == Vector3::zero()) continue;  // a draw that missed the mesh
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_LE(Vector3::Distance(p, Vector3::zero()), 20.0f);
  }
}

TEST_F(MissionFlowTest, KillsAndHeadshotsAreCountedOnScreen) {
  setup.level = 3;
  setup.unlockedLevels = 4;
  LoadMission();
  // Read after the load, since LoadMission updates the record for the chosen level.
  const int target = Record(0).totalEnemiesToKill;

  mission->SetRemainingEnemies(4);
  EXPECT_EQ(ui.totalEnemies->text(), "4");
  KillEnemy();
  KillEnemy();
  EXPECT_EQ(mission->totalKills, 2);
  EXPECT_EQ(ui.totalEnemies->text(), "2");
  EXPECT_FALSE(marker->shown) << "a dead enemy leaves the minimap";

  // Two kills came before, so the total is 2 + target + 3. With a target of 7 that makes 12 kills
  // in total, while diedEnemiesCount stops at 7.
  for (int i = 0; i < target + 3; ++i) KillEnemy();
  EXPECT_EQ(mission->totalKills, target + 5);
  EXPECT_EQ(mission->diedEnemiesCount, target) << "never above the kill target";

  GameEvents::OnHeadShotEvent.Raise();
  EXPECT_EQ(mission->totalHeadShots, 1);
  EXPECT_TRUE(ui.headShotUI->activeSelf());
  EXPECT_TRUE(audio->isThisSoundPlaying("HeadShotSound"));
}

// One row of the pay-out table. The coins are kills * headShots * 20, where zero headshots count
// as one: 7 kills with 3 headshots give 420, and 7 kills with none still give 140.
struct PayOutCase {
  int kills;
  int headShots;
  int coins;
};

// MissionFlowTest already brings in ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring a second Test base.
class PayOutTest : public MissionFlowTest, public ::testing::WithParamInterface<PayOutCase> {};

TEST_P(PayOutTest, WinAndFailurePayKillsTimesHeadshotsTimesTwenty) {
  const PayOutCase c = GetParam();
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "failed");
    LoadMission();
    // Taken anew in each round, because the win's coins are still in the profile when the failure
    // is played.
    const int before = profile->coins;
    if (win) {
      WinWith(c.kills, c.headShots);
      EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);
    } else {
      for (int i = 0; i < c.kills; ++i) KillEnemy();
      for (int i = 0; i < c.headShots; ++i) GameEvents::OnHeadShotEvent.Raise();
      // A failure pays as soon as the event is raised, so no time has to run here, whereas WinWith
      // waits for the complete screen.
      GameEvents::OnTimeUpEvent.Raise();
      EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Failed);
    }
    EXPECT_EQ(mission->coinsEarned, c.coins);
    EXPECT_EQ(profile->coins - before, c.coins);
    EXPECT_EQ(ui.coins->text(), std::to_string(c.coins));
    EXPECT_EQ(ui.kills->text(), std::to_string(c.kills));
    EXPECT_EQ(ui.headShots->text(), std::to_string(c.headShots));
    // The offer names twice the earnings: 420 coins give "Get 840".
    EXPECT_EQ(ui.extraCoins->text(), "Get " + std::to_string(2 * c.coins) + " <color=yellow>COINS</color>");
  }
}

// Zero kills pay nothing even with four headshots, since the headshots only multiply the kills.
INSTANTIATE_TEST_SUITE_P(Table, PayOutTest,
                         ::testing::Values(PayOutCase{7, 3, 420}, PayOutCase{7, 1, 140},
                                           PayOutCase{7, 0, 140}, PayOutCase{7, 2, 280},
                                           PayOutCase{0, 0, 0}, PayOutCase{0, 4, 0}));

TEST_F(MissionFlowTest, CompletionFreezesTheGameAndShowsTheCompleteScreenAfterItsWait) {
  LoadMission();
  const int before = profile->coins;
  for (int i = 0; i < 7; ++i) KillEnemy();
  for (int i = 0; i < 3; ++i) GameEvents::OnHeadShotEvent.Raise();
  GameEvents::OnAllWavesCompleteEvent.Raise();
  RunSeconds(0.9);
  EXPECT_FALSE(ui.completePanel->activeSelf()) << "one second of game time first";
  // Together with the 0.9 seconds before, this makes 1.1, so the two checks enclose the one-second
  // wait.
  RunSeconds(0.2);
  EXPECT_TRUE(ui.completePanel->activeSelf());
  EXPECT_FALSE(ui.hud->enabled());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(profile->coins - before, 420);
  EXPECT_TRUE(audio->isThisSoundPlaying("CTWin"));
  EXPECT_EQ(analytics->Count("S_1L1_ED"), 1);
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial, 6), 1);
  EXPECT_TRUE(log().Contains("Game Ad Index 6"));
  // The text is the clock's reading: 600 less the one second that passed is 599, shown as 9:59.
  EXPECT_EQ(ui.timeTaken->text(), "9:59");

  // Frozen: the clock does not move behind the complete screen.
  const float left = clock->levelTime;
  // The frames still run for five real seconds, but at time scale 0 they add no game time.
  RunSeconds(5.0);
  EXPECT_FLOAT_EQ(clock->levelTime, left);
}

// `level` is an index and `unlocked` a count, so a level is the newest open one when it equals
// unlocked - 1.
struct ProgressCase {
  const char* name;
  int level;
  int unlocked;
  bool testing;
  int expectedUnlocked;
};

TEST_F(MissionFlowTest, AWinOpensTheNextLevelOnlyFromTheNewestOpenOneAndNeverInTesting) {
  // Index 2 of 3 open levels is the newest, so a win opens a fourth. Index 39 of 40 is the newest
  // too, but the section has no level left to open.
  const ProgressCase cases[] = {
      {"newest open level", 2, 3, false, 4},
      {"an older level", 0, 3, false, 3},
      {"every level open", 39, 40, false, 40},
      {"testing mode", 2, 3, true, 3},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    setup.level = c.level;
    setup.unlockedLevels = c.unlocked;
    setup.enableTesting = c.testing;
    // Also writes the unlocked count back from `setup`, so a level opened by one case does not
    // leak into the next.
    LoadMission();
    EXPECT_EQ(ui.testingUI->activeSelf(), c.testing);
    WinWith(1, 0);
    EXPECT_EQ(Record(0).totalUnlockedLevels, c.expectedUnlocked);
  }
}

TEST_F(MissionFlowTest, TheRateUsQuestionComesFromTheThirdLevelUntilTheGameIsRated) {
  struct Case {
    int level;
    int rated;
    bool question;
  };
  // Index 2 is the third level, where the question begins. The last row repeats it with the rating
  // stored, so that value alone makes the difference.
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {5, 0, true}, {2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " rated " + std::to_string(c.rated));
    PreferenceStore::SetInt("GameRated", c.rated);
    setup.level = c.level;
    setup.unlockedLevels = c.level + 1;
    LoadMission();
    WinWith(1, 0);
    EXPECT_EQ(ui.rateUsPanel->activeSelf(), c.question);
    // The question takes the place of the complete screen; the two are not shown together.
    EXPECT_EQ(ui.completePanel->activeSelf(), !c.question);
    EXPECT_EQ(ui.hud->enabled(), c.question) << "the in-mission layer goes with the complete screen";
  }
}

TEST_F(MissionFlowTest, TimeUpFailsTheMission) {
  LoadMission();
  const int before = profile->coins;
  EventCounter timeUp(GameEvents::OnTimeUpEvent);
  for (int i = 0; i < 7; ++i) KillEnemy();
  for (int i = 0; i < 3; ++i) GameEvents::OnHeadShotEvent.Raise();
  // Time is up at a reading of 1, not 0: from 4 it takes three ticks, and the final text is
  // therefore "0:1".
  clock->levelTime = 4.0f;
  RunSeconds(3.05);
  EXPECT_EQ(timeUp.count, 1);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Failed);
  EXPECT_TRUE(ui.failedPanel->activeSelf());
  EXPECT_FALSE(ui.controls->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(profile->coins - before, 420);
  EXPECT_EQ(analytics->Count("S_1L1_FL"), 1);
  EXPECT_EQ(ui.timeTaken->text(), "0:1");
}

TEST_F(MissionFlowTest, ThePlayersDeathFailsTheMissionOnceItsSequenceEnds) {
  LoadMission();
  const int before = profile->coins;
  for (int i = 0; i < 7; ++i) KillEnemy();
  for (int i = 0; i < 3; ++i) GameEvents::OnHeadShotEvent.Raise();
  // Starts a sequence instead of failing at once: after 0.5 seconds the panel is still hidden,
  // after 1.5 it shows.
  player->Die();
  RunSeconds(0.5);
  EXPECT_FALSE(ui.failedPanel->activeSelf()) << "the fade-out comes first";
  RunSeconds(1.0);
  EXPECT_TRUE(ui.failedPanel->activeSelf());
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Failed);
  EXPECT_EQ(profile->coins - before, 420);

  // A second failure (the clock running out behind the failed screen) pays nothing more.
  GameEvents::OnTimeUpEvent.Raise();
  EXPECT_EQ(profile->coins - before, 420);
  EXPECT_EQ(analytics->Count("S_1L1_FL"), 1);
}

TEST_F(MissionFlowTest, PauseFreezesTheClockAndTheMissionStartCall) {
  LoadMission();
  ASSERT_TRUE(ui.pause->Press()) << "the pause button is wired and showing";
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial, 6), 1);
  EXPECT_TRUE(log().Contains("Game Pause Ad"));

  // Far longer than the one-second delay of the start sound, so its silence shows that the delay
  // counts game time.
  RunSeconds(5.0);
  EXPECT_FLOAT_EQ(clock->levelTime, 600.0f);
  EXPECT_FALSE(audio->isThisSoundPlaying("MissionStartSound"));

  ASSERT_TRUE(ui.resume->Press());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(ui.pausePanel->activeSelf());
  // After the resume a single second of game time is enough for both the first tick and the sound.
  RunSeconds(1.05);
  EXPECT_FLOAT_EQ(clock->levelTime, 599.0f);
  EXPECT_TRUE(audio->isThisSoundPlaying("MissionStartSound"));
}

TEST_F(MissionFlowTest, SettingsReachTheShooterKitThroughItsHooks) {
  LoadMission();
  GameEvents::OnSensitivityChangedEvent.Raise(2.5f);
  GameEvents::OnStrafeChangedEvent.Raise(0.4f);
  EXPECT_FLOAT_EQ(mission->gameSettings.rotationSensitivity, 2.5f);
  EXPECT_FLOAT_EQ(ShooterHooks::LookSensitivity(), 2.5f);
  EXPECT_FLOAT_EQ(ShooterHooks::StrafeFactor(), 0.4f);
  EXPECT_FALSE(ShooterHooks::AutoFire());
  // No event is raised for this change: the hook reads the game manager's flag when it is called.
  game->isAutoFiringEnabled = true;
  EXPECT_TRUE(ShooterHooks::AutoFire());
}

TEST_F(MissionFlowTest, TimeUpDuringTheWaitBeforeTheCompleteScreenStillRaisesTheEvent) {
  LoadMission();
  EventCounter timeUp(GameEvents::OnTimeUpEvent);
  // From 2 a single tick reaches the reading of 1 at which time is up, so it falls into the
  // one-second wait for the complete screen.
  clock->levelTime = 2.0f;
  // The last wave ends with the kit's slow motion, as the wave spawner starts it.
  player->StartSlowMotion(mission->gameSettings.levelCompleteSlowMoTime);
  GameEvents::OnAllWavesCompleteEvent.Raise();
  // At a time scale of 0.3 a second of game time takes about 3.3 real seconds, so four are enough.
  RunSeconds(4.0);
  EXPECT_EQ(timeUp.count, 1);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Failed);
  EXPECT_TRUE(ui.failedPanel->activeSelf());
  EXPECT_FALSE(ui.completePanel->activeSelf());

  // Even if something released the game, the completion that was pending never follows.
  Time::SetTimeScale(1.0f);
  // At normal speed this is twice the completion wait, so a completion still pending would show
  // up.
  RunSeconds(2.0);
  EXPECT_FALSE(ui.completePanel->activeSelf());
  EXPECT_EQ(analytics->Count("S_1L1_ED"), 0);
}

TEST_F(MissionFlowTest, SlowMotionEndingAfterTheCompleteScreenLeavesTheGameFrozen) {
  // The longer slow motion outlasts the completion wait, which takes about 1 / 0.3 = 3.3 real
  // seconds. Its end must not lift the time scale from 0 again.
  for (float slowMotion : {1.0f, 6.0f}) {
    SCOPED_TRACE(slowMotion);
    LoadMission();
    EventCounter timeUp(GameEvents::OnTimeUpEvent);
    // Fewer seconds than the 14 run below, so a clock that kept going behind the complete screen
    // would raise the time-up event.
    clock->levelTime = 8.0f;
    player->StartSlowMotion(slowMotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    GameEvents::OnAllWavesCompleteEvent.Raise();
    RunSeconds(4.0);
    ASSERT_TRUE(ui.completePanel->activeSelf());
    RunSeconds(10.0);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(player->slowMotionActive);
    EXPECT_EQ(timeUp.count, 0) << "a won mission is never failed by its clock";
    EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);
  }
}

}  // namespace
}  // namespace fieldops::testing

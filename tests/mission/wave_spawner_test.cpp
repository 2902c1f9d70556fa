// Whole missions with real waves: the wave plan in play, the wave states, the three-second wait (in game
// time, frozen by the pause, cut short by the skip button), companions, the variants' guns, the
// order of the two death handlers, and the waves that must still end when a spawn fails.

#include <gtest/gtest.h>

#include "mission/combat_world.h"

namespace fieldops::testing {
namespace {

// Plays whole missions by spawning waves, killing them and letting game time pass. A kill reaches
// the mission manager first, which lowers the enemy count on screen, and then the spawner, which
// either starts the wait for the next wave or reports that all waves are done. The wait ends by
// itself after three seconds or early through the skip button. Enemies that cannot be placed are
// owed and spawned later, yet they count as remaining from the start. Anything that must affect
// the first wave is set before StartCombat, or before the first engine step when StartCombat is
// given false.
class WaveSpawnerTest : public ::testing::Test, public CombatWorld {};

TEST_F(WaveSpawnerTest, WavesOfFiveAndSixEndTheMissionAtTheEleventhKill) {
  StartCombat({2, 11, 5, 1});
  // The last two setup numbers are the first wave's size and the growth per wave: 5 and 1 give 5,
  // 6, and 4 and 2 give 4, 6, 8 in the next test.
  EXPECT_EQ(spawner->enemiesPerWaveList, (std::vector<int>{5, 6}));
  EXPECT_EQ(spawner->totalWaves, 2);
  EXPECT_EQ(ui.totalEnemies->text(), "5");
  ASSERT_EQ(LiveEnemies().size(), 5u);
  ASSERT_EQ(LiveCompanions().size(), 2u);
  for (CharacterDamage* c : LiveCompanions()) EXPECT_EQ(c->gameObject().name(), "GoodNPC");
  for (CharacterDamage* e : LiveEnemies()) {
    EXPECT_TRUE(indicator->HasIndicator(e->transform()));
    EXPECT_TRUE(e->gameObject().GetComponentInChildren<MiniMapItem>()->shown);
  }

  // The list is taken once, so the indices keep naming the same enemies while they die.
  std::vector<CharacterDamage*> first = LiveEnemies();
  for (int i = 0; i < 4; ++i) Kill(*first[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ui.totalEnemies->text(), "1");
  Kill(*first[4]);
  EXPECT_EQ(ui.totalEnemies->text(), "6") << "the next wave's size, after the manager's decrement";
  EXPECT_TRUE(spawner->isWaitingForNextWave());
  EXPECT_EQ(spawner->currentWaveRemainingEnemies, 6);
  EXPECT_EQ(mission->totalKills, 5);

  // The two runs straddle the three-second wait: nothing at 2.9 seconds, the wave at 3.1.
  RunSeconds(2.9);
  EXPECT_EQ(tally.waveComplete, 0);
  EXPECT_TRUE(LiveEnemies().empty());
  RunSeconds(0.2);
  EXPECT_EQ(tally.waveComplete, 1) << "raised just before the second wave spawns";
  EXPECT_EQ(LiveEnemies().size(), 6u);

  EXPECT_EQ(KillAll(), 6);
  EXPECT_EQ(tally.allWavesComplete, 1);
  EXPECT_TRUE(player->slowMotionActive);
  // After the last wave the index equals totalWaves, one past the end of the plan, so it must not
  // be used to read the plan without a check.
  EXPECT_EQ(spawner->currentWaveIndex, 2);
  RunSeconds(3.0);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);
  EXPECT_EQ(mission->totalKills, 11);
  EXPECT_EQ(tally.waveComplete, 1);
  EXPECT_EQ(tally.allWavesComplete, 1) << "at most once per mission";
}

TEST_F(WaveSpawnerTest, ThreeWavesWithIncrementTwoAnnounceEachFurtherWave) {
  StartCombat({2, 13, 4, 2});
  ASSERT_EQ(spawner->enemiesPerWaveList, (std::vector<int>{4, 6, 8}));
  const int sizes[] = {4, 6, 8};
  for (int wave = 0; wave < 3; ++wave) {
    ASSERT_EQ(static_cast<int>(LiveEnemies().size()), sizes[wave]) << "wave " << wave;
    // The notification precedes each wave but the first, so the count equals the wave's index: 0,
    // 1, 2. The last wave's end raises allWavesComplete instead.
    EXPECT_EQ(tally.waveComplete, wave);
    KillAll();
    if (wave < 2) {
      EXPECT_EQ(ui.totalEnemies->text(), std::to_string(sizes[wave + 1]));
      RunSeconds(3.1);
    }
  }
  EXPECT_EQ(tally.allWavesComplete, 1);
  RunSeconds(3.0);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);
}

// Runs its test once per level number given below. The same plan numbers make two waves on level
// 2, but levels 0 and 1 must stop after one.
class FirstLevelsTest : public WaveSpawnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstLevelsTest, PlayOneWaveWhateverThePlanHolds) {
  StartCombat({GetParam(), 11, 5, 1});
  EXPECT_EQ(spawner->totalWaves, 1);
  EXPECT_EQ(LiveEnemies().size(), 5u);
  KillAll();
  EXPECT_EQ(tally.allWavesComplete, 1);
  EXPECT_TRUE(player->slowMotionActive);
  EXPECT_FALSE(spawner->isWaitingForNextWave());
  EXPECT_EQ(spawner->runningCoroutineCount(), 0) << "no next-wave routine ever runs";
  // Four seconds outlast the three-second wait, so a second wave started by mistake would be seen.
  RunSeconds(4.0);
  EXPECT_TRUE(LiveEnemies().empty());
  EXPECT_FALSE(nextWavePanel->activeSelf());
  EXPECT_EQ(tally.waveComplete, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels0And1, FirstLevelsTest, ::testing::Values(0, 1));

TEST_F(WaveSpawnerTest, TheNextWavePanelCountsTheWaitDown) {
  StartCombat({2, 11, 5, 1});
  EXPECT_FALSE(nextWavePanel->activeSelf());
  KillAll();
  EXPECT_TRUE(nextWavePanel->activeSelf());
  EXPECT_EQ(nextWaveSeconds->text(), "3");
  // The extra 0.05 puts the checks at 1.05, 2.05 and 3.05 seconds, clear of the moments when the
  // text changes.
  RunSeconds(1.05);
  EXPECT_EQ(nextWaveSeconds->text(), "2");
  RunSeconds(1.0);
  EXPECT_EQ(nextWaveSeconds->text(), "1");
  RunSeconds(1.0);
  EXPECT_FALSE(nextWavePanel->activeSelf()) << "hidden when the wave spawns";
  EXPECT_EQ(LiveEnemies().size(), 6u);
}

TEST_F(WaveSpawnerTest, SkipStartsTheWaitingWaveOnceAndAnnouncesNothing) {
  StartCombat({2, 11, 5, 1});
  spawner->SkipNextWaveWait();
  EXPECT_EQ(LiveEnemies().size(), 5u) << "nothing waits during a wave";
  KillAll();
  RunSeconds(1.0);
  ASSERT_TRUE(skipButton->Press());
  EXPECT_EQ(LiveEnemies().size(), 6u);
  EXPECT_FALSE(nextWavePanel->activeSelf());
  EXPECT_FALSE(spawner->isWaitingForNextWave());
  // This runs past the moment when the original wait would have ended. A routine that was still
  // alive would add a second batch of six.
  RunSeconds(4.0);
  EXPECT_EQ(LiveEnemies().size(), 6u) << "the cancelled routine does not spawn the wave again";
  EXPECT_EQ(tally.waveComplete, 0) << "no wave-complete notification on the skip path";
  spawner->SkipNextWaveWait();
  EXPECT_EQ(LiveEnemies().size(), 6u);
  KillAll();
  spawner->SkipNextWaveWait();  // after the last wave: nothing to start, nothing read past the plan
  EXPECT_EQ(tally.allWavesComplete, 1);
}

TEST_F(WaveSpawnerTest, PausingFreezesTheWait) {
  StartCombat({2, 11, 5, 1});
  KillAll();
  RunSeconds(1.0);
  mission->PauseGame(true);
  RunSeconds(5.0);
  EXPECT_TRUE(LiveEnemies().empty());
  EXPECT_EQ(nextWaveSeconds->text(), "2");
  mission->PauseGame(false);
  // One second passed before the pause, so this makes 2.9 seconds of game time and the next run
  // 3.1. The five paused seconds do not count.
  RunSeconds(1.9);
  EXPECT_TRUE(LiveEnemies().empty());
  RunSeconds(0.2);
  EXPECT_EQ(LiveEnemies().size(), 6u);
}

TEST_F(WaveSpawnerTest, ACompanionsDeathChangesNoCount) {
  StartCombat({2, 11, 5, 1});
  const int gunsOut = gunPool->TotalSpawned();
  ASSERT_FALSE(LiveCompanions().empty());
  Kill(*LiveCompanions().front());
  // A companion is killed by the same helper as an enemy, so the death handlers have to tell the
  // two apart. Counting this death would end the wave with an enemy still alive.
  EXPECT_EQ(spawner->currentWaveRemainingEnemies, 5);
  EXPECT_EQ(mission->totalKills, 0);
  EXPECT_EQ(mission->diedEnemiesCount, 0);
  EXPECT_EQ(ui.totalEnemies->text(), "5");
  EXPECT_EQ(tally.deaths, 0);
  EXPECT_EQ(gunPool->TotalSpawned(), gunsOut + 1) << "the companion still drops its gun";
}

TEST_F(WaveSpawnerTest, TheManagerCountsAKillBeforeTheSpawnerWhateverTheSubscriptionOrder) {
  StartCombat({2, 11, 5, 1}, false);
  // The manager subscribing again after the spawner, as when it is switched off and on.
  mission->SetEnabled(false);
  mission->SetEnabled(true);
  engine.Step(kFrame);
  ASSERT_TRUE(spawner->isSetUp());
  KillAll();
  // On the fifth kill the manager takes the text from 1 to 0 and the spawner then writes 6. In the
  // other order the 6 would be lowered to 5.
  EXPECT_EQ(ui.totalEnemies->text(), "6");
  EXPECT_EQ(mission->totalKills, 5) << "each handler still runs once per death";
}

TEST_F(WaveSpawnerTest, NoEnemySpawnedWhileAWeaponIsHeldDropsThatWeapon) {
  Equip(5);
  StartCombat({2, 13, 4, 2});
  // The mission opens with weapon 3 in hand although 5 is equipped. The first wave is spawned
  // before the switch, so only the two later waves are checked.
  EXPECT_EQ(switcher->currentWeapon, 3);
  ASSERT_TRUE(secondaryButton->Press());
  ASSERT_EQ(switcher->currentWeapon, 5);
  for (int wave = 0; wave < 2; ++wave) {
    KillAll();
    RunSeconds(3.1);
    for (CharacterDamage* e : LiveEnemies()) EXPECT_EQ(e->gunItem.get(), gunItem6);
  }
}

TEST_F(WaveSpawnerTest, WhenEveryVariantDropsTheHeldWeaponOneIsSpawnedAnyway) {
  Equip(5);
  StartCombat({2, 11, 5, 1}, false);
  // The only variant left drops weapon 5. Leaving it out would make the second wave impossible to
  // spawn, so the spawner uses it anyway and logs a warning.
  spawner->enemiesList = {soldier5};
  engine.Step(kFrame);
  ASSERT_TRUE(secondaryButton->Press());
  KillAll();
  RunSeconds(3.1);
  EXPECT_EQ(LiveEnemies().size(), 6u);
  EXPECT_TRUE(log().Contains(LogType::Warning, "every enemy variant drops the weapon in hand"));
}

TEST_F(WaveSpawnerTest, EnemiesWithoutASpawnPointAreSpawnedLaterAndTheWaveEnds) {
  StartCombat({2, 11, 5, 1}, false);
  RandomPointOnNavMesh& sampler = *mission->GetCurrentLevelSection()->randomPointOnNavMesh;
  sampler.maxAttempts = 0;  // every point query gives up
  engine.Step(kFrame);
  EXPECT_TRUE(LiveEnemies().empty());
  EXPECT_EQ(spawner->owedSpawns(), 5);
  EXPECT_EQ(spawner->currentWaveRemainingEnemies, 5) << "the skipped spawns still count";
  sampler.maxAttempts = 1000;
  // Owed enemies are retried as time passes, without needing a kill. The wave ends only once all
  // five have been spawned and killed.
  RunSeconds(0.3);
  EXPECT_EQ(LiveEnemies().size(), 5u);
  EXPECT_EQ(spawner->owedSpawns(), 0);
  KillAll();
  EXPECT_TRUE(spawner->isWaitingForNextWave());
}

TEST_F(WaveSpawnerTest, AWaveLargerThanThePoolIsCompletedAsBodiesComeBack) {
  enemiesPoolSize = 2;
  StartCombat({2, 10, 5, 1});
  ASSERT_EQ(spawner->totalWaves, 1);
  // Five enemies are wanted but at most four bodies are available, so at least one spawn is owed.
  EXPECT_LE(LiveEnemies().size(), 4u);
  EXPECT_GE(spawner->owedSpawns(), 1);
  int kills = 0;
  // The limit of six rounds lets the test fail instead of looping forever if the wave never
  // completes.
  for (int round = 0; round < 6 && tally.allWavesComplete == 0; ++round) {
    kills += KillAll();
    RunSeconds(3.5);  // the bodies go back to the pool, the owed enemies take their places
  }
  // Exactly five kills show that each owed enemy was spawned once, neither lost nor repeated.
  EXPECT_EQ(kills, 5);
  EXPECT_EQ(tally.allWavesComplete, 1);
}

TEST_F(WaveSpawnerTest, AnEmptyPlanFromTheThirdLevelOnPlaysOneWave) {
  StartCombat({3, 5, 5, 1});
  // The plan holds no sizes here, so the single wave takes its 5 from the setup. Reading the
  // list's first entry without checking for an empty list would go out of bounds.
  EXPECT_TRUE(spawner->enemiesPerWaveList.empty());
  EXPECT_EQ(spawner->totalWaves, 1);
  EXPECT_EQ(LiveEnemies().size(), 5u);
  KillAll();
  EXPECT_EQ(tally.allWavesComplete, 1);
  RunSeconds(3.0);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);
}

}  // namespace
}  // namespace fieldops::testing

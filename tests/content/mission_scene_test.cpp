// The mission scene as the menus lead into it, for every section: the section's floor under the
// player, its roster in the waves, the loadout in hand, the end screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/global_game_manager.h"
#include "core/wave_plan.h"
#include "engine/navigation/nav_mesh.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "frontend/weapon_selection_manager.h"
#include "game_fixture.h"
#include "kits/shooter/player_character.h"
#include "kits/input/touch_button.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/wave_spawner.h"

namespace fieldops {
namespace {

using testing::PlayedGame;

// Plays the first level through the real menus, wins it and follows "Next" into the second. The
// mission pointer taken after loading stays in use until "Next" is pressed; after that a new
// Gameplay scene is loaded, so the last check reads the instance afresh.
TEST_F(PlayedGame, AMissionFromTheMenuIsWonAndNextLeadsToTheFollowingLevel) {
  ReachMainMenu();
  PlayFromMainMenu();
  // Five simulated seconds at 1/60 s a frame, so the checks below see a mission already under way.
  RunFrames(300);
  CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->levelDetails->sectionNum, 0);
  EXPECT_EQ(mission->levelDetails->levelNum, 0);
  PlayerCharacter* player = PlayerCharacter::current();
  ASSERT_NE(player, nullptr);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(player->transform().position(), hit, 1.5f, NavMesh::AllAreas));
  PlayerWeapons* weapons = Object::FindObjectOfType<PlayerWeapons>();
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->currentWeapon, 3);
  ExpectCleanLog();

  // Read before the win, because the check below only asks that the balance grew, not by how much.
  const int coins = content().globalData().coins;
  // Returns without failing when the 60 seconds run out, so the outcome has to be checked
  // separately below.
  WinByKilling(60.0);
  RunFrames(120);
  EXPECT_EQ(mission->outcome(), CounterTerroristGameManager::Outcome::Completed);
  GameObject* complete = GameObject::Find("LevelCompletePanel");
  ASSERT_NE(complete, nullptr);
  EXPECT_GT(content().globalData().coins, coins);
  // A count, not an index: winning level 0 leaves levels 0 and 1 open, hence 2.
  EXPECT_EQ(content().levelData().levels[0]->totalUnlockedLevels, 2);

  ASSERT_TRUE(Press("Next"));
  // Waiting for "Loading" first matters: the finished mission is also called "Gameplay", so a wait
  // for that name alone would succeed at once on the old scene.
  ASSERT_TRUE(RunUntilScene("Loading", 1.0));
  ASSERT_TRUE(RunUntilScene("Gameplay", 5.0));
  RunFrames(60);
  EXPECT_EQ(CounterTerroristGameManager::instance->levelDetails->levelNum, 1);
  ExpectCleanLog();
}

TEST_F(PlayedGame, AGunWithFireRateUpgradesFiresFaster) {
  // Shots the equipped USP (slot 2) fires in two seconds with the trigger held every frame.
  const auto shotsInTwoSeconds = [this](float& secondsBetweenShots) {
    // Works from any screen of the main menu scene, since it presses "MainMenuPlay" only until
    // that scene is left. The second call starts at the weapon selection and so needs fewer
    // presses.
    PlayFromMainMenu();
    PlayerWeapons* rack = Object::FindObjectOfType<PlayerWeapons>();
    // The fatal ASSERT macros cannot be used in a lambda that returns a value, so a missing object
    // is reported as -1. The interval then stays 0 and fails the caller's comparison.
    if (rack == nullptr) return -1;
    rack->DrawImmediately(2);
    RunFrames(2);
    WeaponBehavior* usp = rack->WeaponBehaviorAt(2);
    if (usp == nullptr) return -1;
    secondsBetweenShots = usp->secondsBetweenShots;
    const int before = usp->shotsFired;
    // 120 frames of 1/60 s make the two seconds. Firing is requested on each frame, so the
    // weapon's own interval sets the pace: 0.3 s is 18 frames, which leaves room for about seven
    // shots.
    for (int frame = 0; frame < 120; ++frame) {
      usp->Fire();
      RunFrames(1);
    }
    return usp->shotsFired - before;
  };
  ReachMainMenu();
  float plain = 0.0f;
  const int plainShots = shotsInTwoSeconds(plain);
  EXPECT_FLOAT_EQ(plain, 0.3f) << "the authored 3.3333333 shots per second";

  StopEngine();  // progress is saved on quit
  // The scratch folder belongs to the fixture and outlives the engine, so this run finds the
  // earlier save. Pointers into the first run are dead by now; content() already refers to the new
  // one.
  StartEngine();  // consent already given: on to the main menu
  ASSERT_TRUE(RunUntilScene("MainMenu", 12.0));
  RunFrames(10);
  // The daily calendar may or may not be showing after the restart, so its absence is no failure
  // here.
  if (GameObject* close = GameObject::Find("CloseWindow")) close->GetComponent<Button>()->Press();
  RunFrames(2);
  content().globalData().coins = 100000;
  ASSERT_TRUE(Press("MainMenuPlay"));  // to the weapon selection
  RunFrames(30);
  ASSERT_TRUE(Press("RIGHT"));  // and back to the USP, shown with the new coins
  ASSERT_TRUE(Press("LEFT"));
  RunFrames(2);
  for (int press = 0; press < 5; ++press) {
    ASSERT_TRUE(Press("UPGRADEWEAPON")) << press;
    RunFrames(2);
  }
  // The same gun has two numbers: entry 0 in the weapon data, slot 2 in the player's rack.
  const WeaponUpgradeSettings& usp = *content().weaponData().weapons[0]->weaponUpgradeSettings;
  EXPECT_FLOAT_EQ(usp.fireRate, usp.maxFireRate);
  // Just above the authored 3.3333, so a maximum equal to the starting rate could not pass
  // unnoticed.
  EXPECT_GT(usp.fireRate, 3.34f);
  float upgraded = 0.0f;
  const int upgradedShots = shotsInTwoSeconds(upgraded);
  EXPECT_FLOAT_EQ(upgraded, 1.0f / usp.maxFireRate);
  EXPECT_GT(upgradedShots, plainShots) << plainShots << " shots before the upgrades";
  ExpectCleanLog();
}

// Both numbers count from zero; the section is also the index into the level data.
struct Chosen {
  int section;
  int level;
};

// Skips the menus after the first screen and loads the mission directly, once per section, so the
// loop has to set up by hand which level is to be played.
TEST_F(PlayedGame, EverySectionFieldsItsRosterAroundThePlayer) {
  ReachMainMenu();
  for (const Chosen c : {Chosen{0, 0}, Chosen{1, 5}, Chosen{2, 12}, Chosen{3, 25}, Chosen{4, 39}}) {
    SCOPED_TRACE("section " + std::to_string(c.section) + " level " + std::to_string(c.level));
    LevelDataAsset& levels = content().levelData();
    // Opens just enough levels to include the chosen one: level 12 needs a count of 13.
    levels.levels[static_cast<std::size_t>(c.section)]->totalUnlockedLevels = c.level + 1;
    levels.UpdateLevelData(c.section, c.level);
    // Set before the scene is loaded, so the choice is in place when the mission starts.
    GlobalGameManager::instance->levelDetails = levels.levels[static_cast<std::size_t>(c.section)];
    SceneManager::LoadScene("Gameplay");
    RunFrames(5);

    WaveSpawner* spawner = Object::FindObjectOfType<WaveSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The expected roster is worked out from the loaded content, so changed enemy data does not
    // require new numbers here.
    const std::vector<int> roster = RosterFor(content().data().enemies, c.section, c.level);
    EXPECT_EQ(spawner->enemiesList.size(), roster.size());
    // Any wave may draw a single variant: each has room for the level's largest wave.
    SpawnPool* pool = PoolManager::Get("EnemiesPool");
    ASSERT_NE(pool, nullptr);
    const int largest = LargestWaveOf(levels.levels[static_cast<std::size_t>(c.section)]->totalEnemiesToKill,
                                      content().data().game.nextWaveEnemiesIncrement);
    for (const Ref<GameObject>& variant : spawner->enemiesList) EXPECT_GE(pool->Capacity(*variant), largest);
    EXPECT_EQ(spawner->owedSpawns(), 0) << "every enemy of the first wave found its place";
    EXPECT_EQ(static_cast<int>(LivingEnemies().size()), spawner->firstWaveEnemyCount);
    // Taken in the same frame as the enemies' positions below, before any further frames let
    // either side move.
    const Vector3 at = PlayerCharacter::current()->transform().position();
    // Within the section's spawn range, its spread of 15 m beyond, and the mesh sampling's 2 m.
    const float reach =
        content().data().sections.sections[static_cast<std::size_t>(c.section)].spawnRange + 15.0f + 2.0f;
    for (CharacterAI* ai : LivingEnemies()) {
      EXPECT_LE(Vector3::Distance(ai->transform().position(), at), reach);
    }
    WinByKilling(120.0);
    RunFrames(120);
    EXPECT_EQ(CounterTerroristGameManager::instance->outcome(), CounterTerroristGameManager::Outcome::Completed);
  }
  ExpectCleanLog();
}

TEST_F(PlayedGame, TheBuiltScenesHaveEveryTestingSwitchOff) {
  ReachMainMenu();
  EXPECT_FALSE(content().globalData().unlockAllLevelsByDefault);
  EXPECT_FALSE(content().globalData().unlockAllWeaponsByDefault);
  WeaponSelectionManager* shop = Object::FindObjectOfType<WeaponSelectionManager>(true);
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->enableTesting);
  // The mission manager and its testing UI are checked only after this, once the Gameplay scene
  // exists.
  PlayFromMainMenu();
  ASSERT_NE(CounterTerroristGameManager::instance.get(), nullptr);
  EXPECT_FALSE(CounterTerroristGameManager::instance->gameSettings.enableTesting);
  GameObject* testing = CounterTerroristGameManager::instance->gameplayUI.testingUI.get();
  ASSERT_NE(testing, nullptr);
  EXPECT_FALSE(testing->activeSelf());
}

TEST_F(PlayedGame, TheGrenadeControlThrowsAGrenade) {
  ReachMainMenu();
  PlayFromMainMenu();
  RunFrames(30);
  PlayerWeapons* weapons = Object::FindObjectOfType<PlayerWeapons>();
  ASSERT_NE(weapons, nullptr);
  WeaponBehavior* grenade = weapons->grenadeWeapon.get();
  ASSERT_NE(grenade, nullptr);
  EXPECT_EQ(grenade->ammo, content().globalData().grenades) << "the profile's grenades";
  GameObject* control = GameObject::Find("Grenade");
  ASSERT_NE(control, nullptr);
  TouchButton* button = control->GetComponent<TouchButton>();
  ASSERT_NE(button, nullptr);
  // One number serves both closing checks, as the weapon's ammo was just compared with the saved
  // count. The profile must hold at least one grenade for the throw to lower it.
  const int before = grenade->ammo;
  ASSERT_TRUE(button->Press());
  // The control is held for five frames and then released; the whole gesture must cost exactly one
  // grenade, not one per frame.
  RunFrames(5);
  button->Release();
  RunFrames(5);
  EXPECT_EQ(grenade->ammo, before - 1);
  EXPECT_EQ(content().globalData().grenades, before) << "a mission never spends the saved grenades";
}

TEST_F(PlayedGame, EverySceneBuildsAndRunsCleanly) {
  ReachMainMenu();
  for (const char* scene : {"Consent", "Splash", "MainMenu", "Loading", "Gameplay"}) {
    SCOPED_TRACE(scene);
    SceneManager::LoadScene(scene);
    // The name is checked shortly after the load and before the long run, because a scene may move
    // on by itself, as "Loading" does to "Gameplay".
    RunFrames(2);
    EXPECT_EQ(Scene(), scene);
    RunFrames(300);
  }
  // Covers the log since SetUp, including the way to the main menu; the loop's trace has ended, so
  // a failure here does not name the scene.
  ExpectCleanLog();
}

}  // namespace
}  // namespace fieldops

/*
 * Takes the game manager through starts, pauses, quits and crashes over a temporary data folder
 * and checks what is loaded, saved and kept. A GameRun pairs freshly authored content with an
 * engine, and the first engine step starts the manager, which loads the saved stores into that
 * content. A second GameRun over the same folder therefore acts as the next process. Letting a
 * GameRun go out of scope without Quit plays a crash. Tests that must change content or
 * preferences before the load pass false and step the engine themselves.
 */
#include "core/global_game_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_views.h"
#include "core/data_deletion_script.h"
#include "core/global_strings_container.h"
#include "core_test_support.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "engine/storage/storage.h"

namespace fieldops {
namespace {

using testing::Content;
using testing::DataFolder;
using testing::MakeSection;
using testing::GameRun;

// The journal is left out on purpose: it exists during a save and is gone once the three files are
// written.
const std::vector<std::string> kSaveFiles = {"GlobalDataFile.file", "LevelDetailsFile.file",
                                             "WeaponDetailsFile.file"};

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class GameManagerTest : public ::testing::Test {
 protected:
  // Outlives the runs, which are locals of the test bodies, so that several runs in one test can
  // share its files.
  DataFolder folder;
  LogCapture log;
};

// The level and weapon selection screens as the catalogues see them.
class LevelSelectionView : public Component, public ILevelSelectionView {
 public:
  // Counts the calls instead of drawing, so a test can tell one refresh from two.
  void RefreshView() override { ++refreshes; }
  int refreshes = 0;
};
class WeaponSelectionView : public Component, public IWeaponSelectionView {
 public:
  void RefreshView() override { ++refreshes; }
  int refreshes = 0;
};

// With no files to load, the records must equal a second Content that no manager has touched.
// Starting must not write either: the folder is still empty after the first step.
TEST_F(GameManagerTest, FirstStartKeepsTheAuthoredValuesAndAutoFireOff) {
  GameRun run;
  const Content authored;
  EXPECT_EQ(GlobalGameManager::instance.get(), &run.manager());
  EXPECT_FALSE(run.manager().isAutoFiringEnabled);
  EXPECT_EQ(run.content.profile.coins, 0);
  EXPECT_EQ(run.content.profile.grenades, 10);
  ASSERT_EQ(run.content.levels.levels.size(), 5u);
  for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(*run.content.levels.levels[s], *authored.levels.levels[s]);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(*run.content.weapons.weapons[k], *authored.weapons.weapons[k]);
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // Persistence is what lets the manager survive the scene loads that follow.
  EXPECT_TRUE(run.manager().gameObject().isPersistent());
}

// The stored number is not read as a truth value: 2 and -1 leave auto-fire off just as 0 does.
TEST_F(GameManagerTest, OnlyAPreferenceOfExactlyOneSwitchesAutoFireOn) {
  struct Case {
    int stored;
    bool on;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.stored);
    GameRun run(false);
    // Stored before the first step, because the manager takes the preference over when it starts.
    PreferenceStore::SetInt(GlobalStringsContainer::AUTOFIRE_PREF, c.stored);
    run.engine.Step(1.0 / 60.0);
    EXPECT_EQ(run.manager().isAutoFiringEnabled, c.on);
  }
}

TEST_F(GameManagerTest, ACopyFromALaterLoadOfItsSceneRemovesItselfWithoutLoading) {
  Content first;
  Content second;
  Engine engine;
  // The scene builder captures this pointer by reference, so each load of Splash wires the manager
  // to whichever content it points at by then: first on the first load, second on the later one.
  Content* wire = &first;
  engine.AddScene("Splash", [&] {
    auto& manager = GameObject::Create("GlobalGameManager").AddComponent<GlobalGameManager>();
    manager.levelData = &wire->levels;
    manager.weaponData = &wire->weapons;
    manager.globalData = &wire->profile;
  });
  engine.AddScene("MainMenu", [] {});
  SceneManager::LoadScene("Splash");
  engine.Step(0.02);
  GlobalGameManager* running = GlobalGameManager::instance.get();
  ASSERT_NE(running, nullptr);
  running->isAutoFiringEnabled = true;
  first.profile.coins = 77;
  first.profile.SaveData();  // a file the copy would load if it took part
  // File and memory now differ, 77 against 78. A repeated load into the first content would bring
  // 77 back, and a load by the copy would put 77 into the second content, whose coins start at 0.
  first.profile.coins = 78;

  SceneManager::LoadScene("MainMenu");
  engine.Step(0.02);
  EXPECT_EQ(GlobalGameManager::instance.get(), running);  // it survived the load
  wire = &second;
  SceneManager::LoadScene("Splash");
  engine.Step(0.02);
  // One more step leaves room for the copy's removal before the managers are counted.
  engine.Step(0.02);

  EXPECT_EQ(GlobalGameManager::instance.get(), running);
  EXPECT_EQ(Object::FindObjectsOfType<GlobalGameManager>().size(), 1u);
  EXPECT_EQ(running->globalData.get(), &first.profile);
  EXPECT_TRUE(running->isAutoFiringEnabled);
  EXPECT_EQ(first.profile.coins, 78);   // not loaded again
  EXPECT_EQ(second.profile.coins, 0);   // the copy loaded nothing
  // This test drives an Engine directly, so it has to do the clean-up that GameRun's destructor
  // does elsewhere.
  GameEvents::ClearAll();
}

TEST_F(GameManagerTest, PausingWritesTheThreeFilesResumingWritesNothingQuittingWritesThem) {
  GameRun run;
  std::vector<std::string> written;
  // Notes a file once its rename is done, which gives the order in which files reach their final
  // names. The preference file is filtered out because it is not part of the save.
  Storage::SetKillPointHook([&](std::string_view point, const std::filesystem::path& file) {
    if (point == "after-rename" && file.filename() != "prefs.txt") written.push_back(file.filename().string());
  });

  run.engine.SetApplicationPaused(true);
  // The comparison covers the order too: the journal has to be in place before the first of the
  // three files is replaced.
  EXPECT_EQ(written, (std::vector<std::string>{"SaveJournal.file", "LevelDetailsFile.file", "GlobalDataFile.file",
                                               "WeaponDetailsFile.file"}));
  written.clear();
  run.engine.SetApplicationPaused(false);
  EXPECT_TRUE(written.empty());
  run.engine.Quit();
  // Four renames again: the journal and the three files.
  EXPECT_EQ(written.size(), 4u);
  for (const std::string& name : kSaveFiles) EXPECT_TRUE(folder.Has(name)) << name;
  EXPECT_FALSE(folder.Has("SaveJournal.file"));
}

TEST_F(GameManagerTest, AStoreWithoutItsReferenceIsSkippedInLoadingAndSaving) {
  GameRun run(false);
  // Cleared before the first step, so the load meets the null reference as well as the save on
  // quit. Neither may log an error, and no weapon file appears.
  run.manager().weaponData = nullptr;
  run.engine.Step(1.0 / 60.0);
  run.engine.Quit();
  EXPECT_TRUE(folder.Has("GlobalDataFile.file"));
  EXPECT_TRUE(folder.Has("LevelDetailsFile.file"));
  EXPECT_FALSE(folder.Has("WeaponDetailsFile.file"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The whole road: choices made through the manager's shared records, a quit, and a new process
// (a fresh Engine and freshly authored content) over the same data folder.
TEST_F(GameManagerTest, ProgressSurvivesAQuitAndARestart) {
  {
    GameRun run;
    GlobalGameManager& manager = run.manager();
    // The level selection stores the catalogue's own record and chooses a level in it.
    manager.levelDetails = manager.levelData->levels[2];
    // Choosing level 7 also fills in the values derived from it; the kill target comes from entry
    // 7 of the table, 3 + 7 = 10.
    manager.levelData->UpdateLevelData(2, 7);
    manager.levelDetails->totalUnlockedLevels = 8;  // a won mission, through the manager
    // The weapon selection stores the catalogue's own weapon; an unlock and an upgrade.
    manager.equippedWeapon = manager.weaponData->weapons[1];
    manager.equippedWeapon->locked = false;
    manager.equippedWeapon->weaponUpgradeSettings->damage = 55.5f;
    manager.equippedWeapon->weaponUpgradeSettings->damageRemainingUpgrades = 2;
    // The profile starts with 0 coins, so this gives -1500. A negative balance is neither clamped
    // here nor changed by saving and loading.
    manager.globalData->AddToCoins(-1500);
    manager.globalData->AddToGrenades(10);
    manager.globalData->currentSelectedSection = 2;
    manager.globalData->settingsValues.sensitivityValue = 2.75f;
    PreferenceStore::SetInt(GlobalStringsContainer::AUTOFIRE_PREF, 1);
    run.engine.Quit();
  }
  // Freshly authored content holds none of the choices above, so values that match them must have
  // come from the files or the preferences.
  GameRun restarted;
  const GlobalGameManager& manager = restarted.manager();
  const LevelDetails& section = *manager.levelData->levels[2];
  EXPECT_EQ(section.levelNum, 7);
  EXPECT_EQ(section.totalEnemiesToKill, 10);  // kill target 3 + 7
  EXPECT_EQ(section.enemiesToSpawnAtLevelStart, 5);
  EXPECT_EQ(section.totalUnlockedLevels, 8);
  // A neighbouring section must come back exactly as authored, which shows that the changes stayed
  // in section 2.
  EXPECT_EQ(*manager.levelData->levels[0], MakeSection(0, "SECTION 0"));
  const Weapon& weapon = *manager.weaponData->weapons[1];
  EXPECT_FALSE(weapon.locked);
  EXPECT_EQ(weapon.weaponUpgradeSettings->damage, 55.5f);
  EXPECT_EQ(weapon.weaponUpgradeSettings->damageRemainingUpgrades, 2);
  EXPECT_TRUE(manager.weaponData->weapons[2]->locked);
  EXPECT_EQ(manager.globalData->coins, -1500);
  EXPECT_EQ(manager.globalData->grenades, 20);
  EXPECT_EQ(manager.globalData->currentSelectedSection, 2);
  EXPECT_EQ(manager.globalData->settingsValues.sensitivityValue, 2.75f);
  EXPECT_TRUE(manager.isAutoFiringEnabled);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Content may wire the manager's choices to catalogue records; the load replaces the lists, and
// the choices follow to the loaded records instead of holding on to records no longer saved.
TEST_F(GameManagerTest, ChoicesWiredToCatalogueRecordsFollowTheLoad) {
  {
    // Saves values that differ from the authored ones, so a loaded record can be told from an
    // authored one.
    GameRun run;
    run.content.levels.levels[1]->levelNum = 6;
    run.content.weapons.weapons[2]->locked = false;
    run.engine.Quit();
  }
  GameRun run(false);
  run.manager().levelDetails = run.content.levels.levels[1];
  run.manager().equippedWeapon = run.content.weapons.weapons[2];
  // This shared pointer keeps the old record alive through the load. Its address cannot be reused
  // meanwhile, so the inequality below really means a different record.
  const auto authoredRecord = run.manager().levelDetails;
  run.engine.Step(1.0 / 60.0);
  EXPECT_NE(run.manager().levelDetails, authoredRecord);
  // Same object as the list entry, not merely equal values: later changes through the manager must
  // reach the record that gets saved.
  EXPECT_EQ(run.manager().levelDetails, run.content.levels.levels[1]);
  EXPECT_EQ(run.manager().levelDetails->levelNum, 6);
  EXPECT_EQ(run.manager().equippedWeapon, run.content.weapons.weapons[2]);
  EXPECT_FALSE(run.manager().equippedWeapon->locked);
}

TEST_F(GameManagerTest, ProgressEarnedSinceTheLastPauseIsLostInACrash) {
  {
    GameRun run;
    run.content.profile.coins = 100;
    run.engine.SetApplicationPaused(true);
    run.engine.SetApplicationPaused(false);
    // Resuming does not save, so the file still holds 100 and these 900 exist in memory alone.
    run.content.profile.coins = 900;
  }  // killed: no pause, no quit
  GameRun restarted;
  EXPECT_EQ(restarted.content.profile.coins, 100);
}

TEST_F(GameManagerTest, TheSavedGameOfTheReferenceWriterLoads) {
  // The files must be in the folder before the run is built, since its constructor already takes
  // the step that loads them.
  for (const std::string& name : kSaveFiles) folder.CopyFixture(name);
  GameRun run;
  const GlobalGameDataAsset& profile = run.content.profile;
  EXPECT_EQ(profile.settingsValues, (SettingsValues{false, 0.6f, 2.25f, 0.75f}));
  EXPECT_EQ(profile.coins, -200);
  EXPECT_EQ(profile.grenades, 20);
  EXPECT_EQ(profile.currentSelectedSection, 1);
  const auto& levels = run.content.levels.levels;
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[0]->sectionName, "ICE MAZE");
  EXPECT_EQ(levels[0]->levelNum, 3);
  EXPECT_EQ(levels[0]->totalUnlockedLevels, 4);
  EXPECT_EQ(levels[4]->sectionName, "JUNGLE");
  const auto& weapons = run.content.weapons.weapons;
  ASSERT_EQ(weapons.size(), 5u);
  EXPECT_EQ(weapons[1]->weaponName, "M4");
  EXPECT_EQ(weapons[1]->weaponUpgradeSettings->damage, 37.5f);
  // A weapon saved without upgrade settings loads as an empty optional, not as settings filled
  // with defaults, so code reading them has to check first.
  EXPECT_FALSE(weapons[2]->weaponUpgradeSettings.has_value());
  EXPECT_TRUE(weapons[3]->isGrenade);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(GameManagerTest, ADamagedFileIsSetAsideAndTheOtherStoresStillLoad) {
  {
    GameRun run;
    run.content.profile.coins = 4321;
    run.content.weapons.weapons[4]->locked = false;
    run.content.levels.levels[0]->totalUnlockedLevels = 9;
    run.engine.Quit();
  }
  std::vector<std::uint8_t> damaged = folder.ReadBytes("LevelDetailsFile.file");
  // Flipping all eight bits guarantees that the byte changes, whatever it held.
  damaged[30] ^= 0xFF;
  folder.WriteBytes("LevelDetailsFile.file", damaged);

  GameRun run(false);
  // The unlock switches are on so that the outcome differs by store: one that loaded gets
  // unlocked, while the one whose file failed must stay as authored.
  run.content.profile.unlockAllLevelsByDefault = true;
  run.content.profile.unlockAllWeaponsByDefault = true;
  PreferenceStore::SetInt(GlobalStringsContainer::AUTOFIRE_PREF, 1);
  run.engine.Step(1.0 / 60.0);

  EXPECT_TRUE(log.Contains(LogType::Error, "LevelDetailsFile.file"));
  // The level catalogue keeps its authored records, without the unlock switch.
  EXPECT_EQ(*run.content.levels.levels[0], MakeSection(0, "SECTION 0"));
  // No part of the damaged list may be left behind as if it had loaded.
  EXPECT_TRUE(run.content.levels.loadedLevels.empty());
  // The profile, the weapons (with their switch) and the auto-fire preference still load.
  EXPECT_EQ(run.content.profile.coins, 4321);
  EXPECT_FALSE(run.content.weapons.weapons[4]->locked);
  // Slot 4 was already unlocked in the save, but slot 2 was saved locked, so only the switch can
  // have opened it.
  EXPECT_FALSE(run.content.weapons.weapons[2]->locked);
  EXPECT_TRUE(run.content.weapons.weapons[3]->locked);  // the grenade pack
  EXPECT_TRUE(run.manager().isAutoFiringEnabled);
  // The damaged bytes are kept aside whole; the next save writes a fresh file.
  const auto aside = folder.Entries("LevelDetailsFile.file.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(folder.ReadBytes(aside[0]), damaged);
  // Pausing saves. The fresh level file takes the usual name and must not touch the copy set
  // aside.
  run.engine.SetApplicationPaused(true);
  EXPECT_TRUE(folder.Has("LevelDetailsFile.file"));
  EXPECT_EQ(folder.ReadBytes(aside[0]), damaged);
}

TEST_F(GameManagerTest, UnlockSwitchesOpenEverythingAndRefreshOnlyTheirOwnScreen) {
  {
    GameRun run(false);
    run.content.profile.unlockAllLevelsByDefault = true;
    run.content.profile.unlockAllWeaponsByDefault = true;
    // Differs from the authored 40, so the unlock is seen to read this field and not a fixed
    // number.
    run.content.profile.totalLevelsPerSection = 30;
    GameObject& menu = GameObject::Create("MainMenu");
    // Both views exist before the first step, because the refresh happens while the manager
    // starts.
    auto& levelView = menu.AddComponent<LevelSelectionView>();
    auto& weaponView = menu.AddComponent<WeaponSelectionView>();
    run.engine.Step(1.0 / 60.0);

    for (const auto& record : run.content.levels.levels) EXPECT_EQ(record->totalUnlockedLevels, 30);
    // The switch opens every weapon except the grenade pack, so locked has to equal isGrenade
    // throughout.
    for (const auto& weapon : run.content.weapons.weapons) EXPECT_EQ(weapon->locked, weapon->isGrenade);
    // Exactly one refresh each: if either unlock refreshed both screens, these counts would be 2.
    EXPECT_EQ(levelView.refreshes, 1);
    EXPECT_EQ(weaponView.refreshes, 1);
    run.content.profile.unlockAllLevelsByDefault = false;
    // Puts one section back to 3 so that the saved file holds something the next run's switch has
    // to open.
    run.content.levels.levels[1]->totalUnlockedLevels = 3;
    run.engine.Quit();
  }
  // A saved game is opened the same way after its load.
  GameRun again(false);
  again.content.profile.unlockAllLevelsByDefault = true;
  again.engine.Step(1.0 / 60.0);
  // 40 is the value of the new content; the 30 of the first run was not carried over by the save.
  for (const auto& record : again.content.levels.levels) EXPECT_EQ(record->totalUnlockedLevels, 40);
}

TEST_F(GameManagerTest, ResetThenQuitLeavesTheResetValuesAndResetThenCrashLeavesNoFiles) {
  // Leaves progress in all three stores and two preferences, so each part of the reset has
  // something to undo. Both halves of the test start from it.
  auto playAndQuit = [&] {
    GameRun run;
    run.content.profile.coins = 5000;
    run.content.weapons.weapons[1]->locked = false;
    run.content.levels.levels[1]->totalUnlockedLevels = 5;
    PreferenceStore::SetInt(GlobalStringsContainer::SECTION_PREF, 1);
    PreferenceStore::SetInt(GlobalStringsContainer::AUTOFIRE_PREF, 1);
    run.engine.Quit();
  };
  // Wires the script to the run's own content, so the reset changes the live records as well as
  // deleting the files.
  auto reset = [](GameRun& run) {
    auto& script = GameObject::Create("Reset").AddComponent<DataDeletionScript>();
    script.levelData = &run.content.levels;
    script.globalData = &run.content.profile;
    script.weaponData = &run.content.weapons;
    script.ClearData();
  };

  playAndQuit();
  {
    GameRun run;
    ASSERT_TRUE(run.manager().isAutoFiringEnabled);
    reset(run);
    // The deletion is immediate and does not wait for a pause or a quit.
    EXPECT_TRUE(folder.Entries("GlobalDataFile").empty());
    EXPECT_TRUE(run.manager().isAutoFiringEnabled);  // keeps its value until the next start
    EXPECT_EQ(run.content.profile.coins, 0);
    EXPECT_TRUE(run.content.weapons.weapons[1]->locked);
    EXPECT_EQ(run.content.levels.levels[1]->totalUnlockedLevels, 0);
    // The quit saves as usual, so it writes new files that hold the reset values.
    run.engine.Quit();
  }
  {
    GameRun run;
    EXPECT_FALSE(run.manager().isAutoFiringEnabled);
    EXPECT_EQ(run.content.profile.coins, 0);
    EXPECT_EQ(run.content.levels.levels[1]->totalUnlockedLevels, 0);
    EXPECT_EQ(run.content.levels.levels[1]->xpLevelRequired, 5);  // the reset's value, from the file
    EXPECT_EQ(run.content.levels.enemiesToKillCount[2], 3 + 2);   // the table is not saved
    EXPECT_FALSE(PreferenceStore::HasKey(GlobalStringsContainer::SECTION_PREF));
  }

  playAndQuit();
  {
    GameRun run;
    // The reset values exist in memory alone here and are lost with the run, while the deleted
    // files stay deleted.
    reset(run);
  }  // killed before any pause
  for (const std::string& name : kSaveFiles) EXPECT_FALSE(folder.Has(name)) << name;
  GameRun run;
  const Content authored;
  EXPECT_EQ(run.content.profile.coins, 0);
  // With no files to load, the record equals the authored one in full. After the quit above it
  // carried the reset's own values instead, such as the required level of 5.
  EXPECT_EQ(*run.content.levels.levels[1], *authored.levels.levels[1]);
  EXPECT_EQ(*run.content.weapons.weapons[1], *authored.weapons.weapons[1]);
  EXPECT_FALSE(run.manager().isAutoFiringEnabled);
  EXPECT_FALSE(PreferenceStore::HasKey(GlobalStringsContainer::SECTION_PREF));
}

// Two of the three references stay null. Each is reported by its field name, and the reset goes on
// with the store it does have.
TEST_F(GameManagerTest, ResetWithAMissingReferenceResetsTheRestAndSaysSo) {
  GameRun run;
  run.content.profile.coins = 10;
  run.engine.Quit();
  auto& script = GameObject::Create("Reset").AddComponent<DataDeletionScript>();
  script.globalData = &run.content.profile;
  script.ClearData();
  EXPECT_EQ(run.content.profile.coins, 0);
  EXPECT_TRUE(log.Contains(LogType::Error, "levelData"));
  EXPECT_TRUE(log.Contains(LogType::Error, "weaponData"));
  // All three files are gone, including those of the two stores without a reference, so deleting a
  // file does not depend on its asset being wired.
  for (const std::string& name : kSaveFiles) EXPECT_FALSE(folder.Has(name)) << name;
}

}  // namespace
}  // namespace fieldops

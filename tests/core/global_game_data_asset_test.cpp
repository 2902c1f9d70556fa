/*
 * Takes one profile asset through load, save, reset and signed additions, over a data folder that
 * belongs to the test. Values leave through SaveData or SerializeSave and are read back into a
 * second asset, so a comparison covers the bytes in the file and not what stayed in memory. The
 * file holds a settings message and then coins, grenades and selected section, and the cut test
 * rests on that order. Load and save report trouble through the log, which is why the tests look
 * there and in the folder.
 */
#include "core/global_game_data_asset.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/codec/save_record_codec.h"
#include "core/core_views.h"
#include "core_test_support.h"
#include "engine/debug.h"
#include "engine/engine.h"

namespace fieldops {
namespace {

using testing::DataFolder;

// The main menu as the profile sees it.
class CoinText : public Component, public ICoinDisplay {
 public:
  void RefreshCoins() override { ++refreshes; }
  int refreshes = 0;
};

// The folder is declared first, so it is built before the log and the profile and outlives both.
class ProfileTest : public ::testing::Test {
 protected:
  DataFolder folder;
  LogCapture log;
  GlobalGameDataAsset profile;
};

TEST_F(ProfileTest, WithoutAFileTheAuthoredValuesStay) {
  profile.LoadData();
  EXPECT_EQ(profile.coins, 0);
  EXPECT_EQ(profile.grenades, 10);
  EXPECT_EQ(profile.currentSelectedSection, 0);
  EXPECT_EQ(profile.settingsValues, (SettingsValues{true, 1.0f, 1.5f, 0.5f}));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ProfileTest, SaveThenLoadInAFreshRunRestoresEveryValue) {
  profile.settingsValues = SettingsValues{false, 0.25f, 3.5f, 0.125f};
  profile.coins = -200;
  profile.grenades = 37;
  profile.currentSelectedSection = 4;
  profile.SaveData();
  // Settings take 193 bytes and each of the three integers 54, 355 in all. A round trip alone
  // would miss a layout change made to reader and writer alike; the size does not.
  EXPECT_EQ(folder.ReadBytes("GlobalDataFile.file").size(), 193u + 3 * 54u);

  GlobalGameDataAsset fresh;
  fresh.LoadData();
  EXPECT_EQ(fresh.settingsValues, profile.settingsValues);
  EXPECT_EQ(fresh.coins, -200);
  EXPECT_EQ(fresh.grenades, 37);
  EXPECT_EQ(fresh.currentSelectedSection, 4);
}

TEST_F(ProfileTest, ReadsTheFileOfTheReferenceWriter) {
  folder.CopyFixture("GlobalDataFile.file");
  profile.LoadData();
  EXPECT_EQ(profile.settingsValues, (SettingsValues{false, 0.6f, 2.25f, 0.75f}));
  EXPECT_EQ(profile.coins, -200);
  EXPECT_EQ(profile.grenades, 20);
  EXPECT_EQ(profile.currentSelectedSection, 1);
}

// A file cut after a whole message: the messages before the cut are taken, the load stops at
// the missing one, and the rest keep their authored values.
TEST_F(ProfileTest, FileCutAtAMessageBoundaryTakesTheMessagesBeforeIt) {
  GlobalGameDataAsset written;
  written.settingsValues = SettingsValues{false, 0.5f, 2.0f, 1.0f};
  written.coins = 900;
  written.grenades = 55;
  written.currentSelectedSection = 3;
  std::vector<std::uint8_t> whole;
  written.SerializeSave(whole);
  // Counted back from the end, so the length of the settings message is not needed. With 355 bytes
  // the cuts fall at 0, 193, 247 and 301.
  const std::size_t settingsEnd = whole.size() - 3 * 54;

  struct Case {
    std::size_t cut;
    int messagesTaken;
  };
  const Case cases[] = {{0, 0}, {settingsEnd, 1}, {settingsEnd + 54, 2}, {settingsEnd + 108, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cut at " + std::to_string(c.cut));
    // The first case leaves an existing but empty file. That counts as damage, unlike a missing
    // file, which loads without an error.
    folder.WriteBytes("GlobalDataFile.file", std::vector<std::uint8_t>(whole.begin(), whole.begin() + c.cut));
    GlobalGameDataAsset loaded;
    loaded.grenades = -1;  // recognisable "authored" values
    loaded.currentSelectedSection = -1;
    log.Clear();
    loaded.LoadData();

    EXPECT_EQ(loaded.settingsValues == written.settingsValues, c.messagesTaken >= 1);
    EXPECT_EQ(loaded.coins, c.messagesTaken >= 2 ? 900 : 0);
    EXPECT_EQ(loaded.grenades, c.messagesTaken >= 3 ? 55 : -1);
    EXPECT_EQ(loaded.currentSelectedSection, -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "GlobalDataFile.file"));
    // At a boundary the next message should start exactly where the data ends, so the reported
    // offset equals the cut.
    EXPECT_TRUE(log.Contains(LogType::Error, "offset " + std::to_string(c.cut)));
    // Set aside, so that the next save cannot destroy what is left of it.
    EXPECT_FALSE(folder.Has("GlobalDataFile.file"));
    const auto aside = folder.Entries("GlobalDataFile.file.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.ReadBytes(aside[0]).size(), c.cut);
    // Without this the next case would find two files set aside and fail its count of one.
    std::filesystem::remove(folder.path() / aside[0]);
  }
}

TEST_F(ProfileTest, ResetThenSaveWritesTheResetValues) {
  profile.settingsValues = SettingsValues{false, 0.0f, 9.0f, 9.0f};
  const SettingsValues* record = &profile.settingsValues;
  profile.coins = 5000;
  profile.grenades = 1;
  profile.currentSelectedSection = 2;
  profile.totalLevelsPerSection = 12;  // authored: untouched
  profile.ClearData();
  EXPECT_EQ(&profile.settingsValues, record);  // the same record, reset in place
  EXPECT_EQ(profile.totalLevelsPerSection, 12);
  profile.SaveData();

  GlobalGameDataAsset fresh;
  // The other expected values are also those of a new asset, so a coin count that differs from the
  // reset value shows that the file was read.
  fresh.coins = 1;
  fresh.LoadData();
  EXPECT_EQ(fresh.settingsValues, (SettingsValues{true, 1.0f, 1.5f, 0.5f}));
  EXPECT_EQ(fresh.coins, 0);
  EXPECT_EQ(fresh.grenades, 10);
  EXPECT_EQ(fresh.currentSelectedSection, 0);
}

TEST_F(ProfileTest, CoinsAndGrenadesAddSignedAmountsAndSaturate) {
  struct Case {
    int start, add, result;
  };
  // INT_MAX - 5 + 100 stops at INT_MAX, while INT_MAX + INT_MIN fits and must give exactly -1. A
  // plain int addition would be undefined in the two overflowing cases.
  const Case cases[] = {{300, -500, -200},       {0, 250, 250},           {INT_MAX - 5, 100, INT_MAX},
                        {INT_MIN + 5, -100, INT_MIN}, {INT_MAX, INT_MIN, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
    profile.coins = c.start;
    profile.AddToCoins(c.add);
    EXPECT_EQ(profile.GetCurrentCoins(), c.result);
    profile.grenades = c.start;
    profile.AddToGrenades(c.add);
    EXPECT_EQ(profile.GetCurrentGrenades(), c.result);
  }
}

TEST_F(ProfileTest, AddingCoinsRefreshesTheCoinDisplayOnlyWhileItShows) {
  Engine engine;
  profile.AddToCoins(1);  // no display in the scene: only the value changes
  GameObject& menu = GameObject::Create("MainMenu");
  CoinText& text = menu.AddComponent<CoinText>();
  profile.AddToCoins(10);
  EXPECT_EQ(text.refreshes, 1);
  // The hidden display misses its refresh but the coins still count: 1 + 10 + 10 gives the 21
  // below.
  menu.SetActive(false);
  profile.AddToCoins(10);
  EXPECT_EQ(text.refreshes, 1);
  EXPECT_EQ(profile.coins, 21);
}

TEST_F(ProfileTest, FailedSaveLeavesTheOldFileWhole) {
  profile.coins = 111;
  profile.SaveData();
  const std::vector<std::uint8_t> old = folder.ReadBytes("GlobalDataFile.file");
  profile.coins = 222;
  // Armed after the first save, since the hook fails one write step and then lets the rest
  // through. Armed earlier, it would leave no old file to compare.
  testing::FailNextWrite();
  profile.SaveData();
  EXPECT_TRUE(log.Contains(LogType::Error, "GlobalDataFile.file"));
  EXPECT_EQ(folder.ReadBytes("GlobalDataFile.file"), old);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"GlobalDataFile.file"}));  // no temp left
}

}  // namespace
}  // namespace fieldops

/*
 * Exercises the section catalogue against in-memory bytes, with no save folder involved. The
 * fixture supplies five authored records and a kill table; tests then choose a level, reset, or
 * load and save, and compare whole records with ones rebuilt by MakeSection. Choosing a level
 * takes a section index into the records and a level index into the kill table. For loading,
 * FileWith encodes records with the save codec, so a test can hand the asset a file that is
 * shorter, longer or damaged compared with the authored list.
 */
#include "core/level_data_asset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/codec/codec_error.h"
#include "core/codec/save_record_codec.h"
#include "core_test_support.h"

namespace fieldops {
namespace {

using testing::MakeSection;

// GoogleTest builds a new fixture for each test, so edits to the records or the kill table never
// reach the next one.
class LevelDataAssetTest : public ::testing::Test {
 protected:
  // Five authored sections and a table of 40 kill targets 10, 11, 12, ...
  void SetUp() override {
    for (int s = 0; s < 5; ++s) levels.levels.push_back(std::make_shared<LevelDetails>(MakeSection(s, "AUTHORED " + std::to_string(s))));
    for (int k = 0; k < 40; ++k) levels.enemiesToKillCount.push_back(10 + k);
  }

  // Takes records by value type, not the asset's shared pointers, so expected bytes can be built
  // without going through SerializeSave.
  static std::vector<std::uint8_t> FileWith(const std::vector<LevelDetails>& records) {
    std::vector<std::uint8_t> bytes;
    SaveRecordCodec::Serialize(bytes, records);
    return bytes;
  }

  LevelDataAsset levels;
};

TEST_F(LevelDataAssetTest, FirstWaveIsHalfTheKillTargetAboveTwo) {
  struct Case {
    int killTarget;
    int firstWave;
  };
  // Targets up to two spawn whole; above that the half rounds down, so 3 gives 1 and 7 gives 3.
  // Zero stays zero.
  const Case cases[] = {{1, 1}, {2, 2}, {3, 1}, {7, 3}, {10, 5}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kill target " + std::to_string(c.killTarget));
    levels.enemiesToKillCount[6] = c.killTarget;
    levels.UpdateLevelData(2, 6);
    const LevelDetails& record = *levels.levels[2];
    EXPECT_EQ(record.totalEnemiesToKill, c.killTarget);
    EXPECT_EQ(record.enemiesToSpawnAtLevelStart, c.firstWave);
    EXPECT_EQ(record.enemiesLeft, c.killTarget);
    EXPECT_EQ(record.levelNum, 6);
  }
  // Only the chosen section's record changes.
  EXPECT_EQ(*levels.levels[1], MakeSection(1, "AUTHORED 1"));
}

TEST_F(LevelDataAssetTest, ChoosingOutsideTheListsFailsAndChangesNothing) {
  struct Case {
    int section;
    int level;
  };
  // Both edges of both lists: section 5 is one past the five records, level 40 one past the 40
  // kill targets.
  const Case cases[] = {{-1, 0}, {5, 0}, {0, -1}, {0, 40}, {99, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.section) + "/" + std::to_string(c.level));
    EXPECT_THROW(levels.UpdateLevelData(c.section, c.level), std::out_of_range);
  }
  // Rebuilding the authored records shows that a call with one valid index, such as 0/40, wrote
  // nothing before it threw.
  for (int s = 0; s < 5; ++s) EXPECT_EQ(*levels.levels[s], MakeSection(s, "AUTHORED " + std::to_string(s)));
}

TEST_F(LevelDataAssetTest, SectionNameOfTheLastSectionPlusOneIsAnError) {
  EXPECT_EQ(levels.SectionName(4), "AUTHORED 4");
  EXPECT_THROW(levels.SectionName(5), std::out_of_range);
  EXPECT_THROW(levels.SectionName(-1), std::out_of_range);
  levels.levels[3]->sectionName.reset();  // a save may carry a null name
  EXPECT_EQ(levels.SectionName(3), "");
}

TEST_F(LevelDataAssetTest, ResetOpensOnlySectionZeroAndRewritesTheKillTable) {
  // Only section 0 keeps its own XP requirement through a reset, so it gets a value that the 5 * s
  // rule could not produce.
  levels.levels[0]->xpLevelRequired = 77;
  for (auto& record : levels.levels) record->totalUnlockedLevels = 12;
  // Gives section 3 level 9, target 19 and a first wave of 9, so the reset has real progress to
  // clear.
  levels.UpdateLevelData(3, 9);
  levels.ClearData();

  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE("section " + std::to_string(s));
    const LevelDetails& record = *levels.levels[s];
    EXPECT_EQ(record.enemiesToSpawnAtLevelStart, 1);
    EXPECT_EQ(record.totalEnemiesToKill, 2);
    EXPECT_EQ(record.enemiesLeft, 2);
    EXPECT_EQ(record.levelNum, 0);
    EXPECT_EQ(record.totalUnlockedLevels, s == 0 ? 1 : 0);
    EXPECT_EQ(record.xpLevelRequired, s == 0 ? 77 : 5 * s);
    // Authored attributes stay.
    EXPECT_EQ(record.sectionName, "AUTHORED " + std::to_string(s));
    EXPECT_EQ(record.sectionNum, s);
  }
  // Must be an ASSERT: the iterator range and index 39 below would be out of bounds in a shorter
  // table.
  ASSERT_EQ(levels.enemiesToKillCount.size(), 40u);
  const std::vector<int> start(levels.enemiesToKillCount.begin(), levels.enemiesToKillCount.begin() + 10);
  // From index 1 on these follow index / 2 + 2 in whole numbers: 2 and 3 both give 3. Index 0 is
  // the exception, 1 instead of 2.
  EXPECT_EQ(start, (std::vector<int>{1, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
  EXPECT_EQ(levels.enemiesToKillCount[39], 39 / 2 + 2);
}

TEST_F(LevelDataAssetTest, ShorterFileKeepsItsRecordsAndTakesTheNewerAuthoredSections) {
  // Holding the pointers lets the checks below compare identity, not just equal contents.
  const std::shared_ptr<LevelDetails> authored3 = levels.levels[3];
  const std::shared_ptr<LevelDetails> authored4 = levels.levels[4];
  std::vector<LevelDetails> saved;
  for (int s = 0; s < 3; ++s) {
    saved.push_back(MakeSection(s, "SAVED " + std::to_string(s)));
    saved.back().totalUnlockedLevels = 7 + s;
    saved.back().levelTime = 99;  // a saved record replaces the authored one whole
  }
  levels.DeserializeSave(FileWith(saved));

  ASSERT_EQ(levels.levels.size(), 5u);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(*levels.levels[s], saved[s]);
  EXPECT_EQ(levels.levels[3], authored3);  // the very authored records
  EXPECT_EQ(levels.levels[4], authored4);
  EXPECT_EQ(levels.loadedLevels, levels.levels);
}

// A file from a build with more maps: the sections this build has no map for are not offered
// (their missions would start with no map and no enemies), but they are written back whole.
TEST_F(LevelDataAssetTest, LongerFileOffersOnlyTheAuthoredSectionsAndKeepsTheRest) {
  std::vector<LevelDetails> saved;
  for (int s = 0; s < 7; ++s) saved.push_back(MakeSection(s, "SAVED " + std::to_string(s)));
  // Marks a record beyond the five authored sections, so losing its progress on the way back to
  // bytes would show.
  saved[5].totalUnlockedLevels = 9;
  levels.DeserializeSave(FileWith(saved));

  ASSERT_EQ(levels.levels.size(), 5u);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(*levels.levels[s], saved[s]);
  EXPECT_THROW(levels.SectionName(5), std::out_of_range);
  EXPECT_EQ(levels.loadedLevels, levels.levels);

  std::vector<std::uint8_t> bytes;
  levels.SerializeSave(bytes);
  EXPECT_EQ(bytes, FileWith(saved)) << "every saved record is written back, in its place";
}

TEST_F(LevelDataAssetTest, UndecodableDataKeepsTheAuthoredListAndEmptiesTheLoadedOne) {
  const std::vector<std::shared_ptr<LevelDetails>> authored = levels.levels;
  // Filled beforehand, so finding it empty afterwards proves the failed load cleared it.
  levels.loadedLevels = authored;
  std::vector<std::uint8_t> wrongRoot;
  // Well-formed codec output, but its root is a number instead of a list of records.
  SaveRecordCodec::Serialize(wrongRoot, std::int32_t{5});

  EXPECT_THROW(levels.DeserializeSave(wrongRoot), CodecError);
  EXPECT_EQ(levels.levels, authored);
  EXPECT_TRUE(levels.loadedLevels.empty());

  std::vector<std::uint8_t> cut = FileWith({MakeSection(0, "SAVED")});
  // One missing byte at the end is enough to refuse the file, and the authored pointers must again
  // be untouched.
  cut.resize(cut.size() - 1);
  EXPECT_THROW(levels.DeserializeSave(cut), CodecError);
  EXPECT_EQ(levels.levels, authored);
}

TEST_F(LevelDataAssetTest, SaveThenLoadRoundTripsTheCatalogue) {
  levels.UpdateLevelData(1, 3);
  levels.levels[1]->totalUnlockedLevels = 4;
  levels.levels[2]->sectionName.reset();
  std::vector<std::uint8_t> bytes;
  levels.SerializeSave(bytes);

  LevelDataAsset fresh;
  // The different name makes sure that a match below can only have come from the loaded bytes.
  for (int s = 0; s < 5; ++s) fresh.levels.push_back(std::make_shared<LevelDetails>(MakeSection(s, "OTHER")));
  fresh.DeserializeSave(bytes);
  ASSERT_EQ(fresh.levels.size(), 5u);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(*fresh.levels[s], *levels.levels[s]);
}

TEST_F(LevelDataAssetTest, MissingRecordIsNotSavedAsAnything) {
  levels.levels[2] = nullptr;
  std::vector<std::uint8_t> bytes;
  EXPECT_THROW(levels.SerializeSave(bytes), std::invalid_argument);
  // The failure must leave no partial output that a caller could take for a save.
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace fieldops

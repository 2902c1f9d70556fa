// The three save files are written as one commit: whatever point a save is cut at, the next
// start finds the whole previous save or the whole new one.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_file.h"
#include "core_test_support.h"
#include "engine/debug.h"
#include "engine/storage/storage.h"

namespace fieldops {
namespace {

using testing::DataFolder;
using testing::GameRun;

// Thrown from a kill point: the process ends there. Not a std::exception, so that no handler
// of the game can swallow it, as none could swallow a kill.
struct Killed {};

// Two saved games that differ in every store, in a way that must never be mixed: in the new one
// the player paid 1000 coins for weapon 1 and won level 0 of section 0.
void MakeOld(testing::Content& c) {
  c.profile.coins = 1500;
  c.weapons.weapons[1]->locked = true;
  c.levels.levels[0]->totalUnlockedLevels = 1;
}
void MakeNew(testing::Content& c) {
  c.profile.coins = 500;
  c.weapons.weapons[1]->locked = false;
  c.levels.levels[0]->totalUnlockedLevels = 2;
}
enum class Found { Old, New, Mixed };
Found Inspect(const testing::Content& c) {
  const bool profileNew = c.profile.coins == 500;
  const bool weaponsNew = !c.weapons.weapons[1]->locked;
  const bool levelsNew = c.levels.levels[0]->totalUnlockedLevels == 2;
  if (profileNew && weaponsNew && levelsNew) return Found::New;
  if (!profileNew && !weaponsNew && !levelsNew && c.profile.coins == 1500) return Found::Old;
  return Found::Mixed;
}

class SaveCommitTest : public ::testing::Test {
 protected:
  DataFolder folder;
  LogCapture log;
};

TEST_F(SaveCommitTest, AKillAtAnyPointOfASaveLeavesTheOldOrTheNewGameWhole) {
  int killPoints = -1;
  int firstNew = -1;
  for (int killAt = 0; killPoints < 0; ++killAt) {
    SCOPED_TRACE("killed at point " + std::to_string(killAt));
    const std::filesystem::path here = folder.path() / std::to_string(killAt);
    std::filesystem::create_directories(here);
    Storage::SetPersistentDataPath(here.string());
    {
      GameRun run;
      MakeOld(run.content);
      run.engine.Quit();
    }
    std::vector<std::string> points;
    {
      GameRun run;
      MakeNew(run.content);
      Storage::SetKillPointHook([&](std::string_view point, const std::filesystem::path& file) {
        points.push_back(std::string(point) + " " + file.filename().string());
        if (static_cast<int>(points.size()) - 1 == killAt) throw Killed{};
      });
      try {
        run.manager().SaveData();
        killPoints = static_cast<int>(points.size());  // the save ran to its end
      } catch (const Killed&) {
      }
      Storage::SetKillPointHook({});
    }  // the process is gone: no quit, no further save

    GameRun restarted;
    const Found found = Inspect(restarted.content);
    ASSERT_NE(found, Found::Mixed);
    if (found == Found::New && firstNew < 0) firstNew = killAt;
    if (firstNew >= 0) {
      EXPECT_EQ(found, Found::New);  // once the commit counts, it stays
    }
    EXPECT_FALSE(std::filesystem::exists(here / "SaveJournal.file"));
    if (killAt == 0) {
      // The journal is the first thing written; the three files follow, one after another.
      ASSERT_GE(points.size(), 1u);
      EXPECT_EQ(points[0], "after-temp-write SaveJournal.file");
    }
  }
  // The commit counts from the moment the journal is in place, not before.
  EXPECT_EQ(firstNew, 2);  // after-temp-write, after-flush, then after-rename of the journal
  EXPECT_GT(killPoints, 10);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(SaveCommitTest, AFailedJournalWriteLeavesTheOldGameAndSaysSo) {
  {
    GameRun run;
    MakeOld(run.content);
    run.engine.Quit();
  }
  {
    GameRun run;
    MakeNew(run.content);
    Storage::SetFaultHook([](WriteStep step, const std::filesystem::path& file) {
      return step == WriteStep::Flush && file.filename() == "SaveJournal.file";
    });
    run.manager().SaveData();
    Storage::SetFaultHook({});
    EXPECT_TRUE(log.Contains(LogType::Error, "previous save stays"));
  }
  GameRun restarted;
  EXPECT_EQ(Inspect(restarted.content), Found::Old);
}

TEST_F(SaveCommitTest, AFileThatFailsAfterTheJournalIsCompletedAtTheNextStart) {
  {
    GameRun run;
    MakeOld(run.content);
    run.engine.Quit();
  }
  {
    GameRun run;
    MakeNew(run.content);
    Storage::SetFaultHook([](WriteStep step, const std::filesystem::path& file) {
      return step == WriteStep::Rename && file.filename() == "GlobalDataFile.file";
    });
    run.manager().SaveData();
    Storage::SetFaultHook({});
    EXPECT_TRUE(log.Contains(LogType::Error, "GlobalDataFile.file"));
    EXPECT_TRUE(folder.Has("SaveJournal.file"));
  }
  GameRun restarted;
  EXPECT_EQ(Inspect(restarted.content), Found::New);
  EXPECT_FALSE(folder.Has("SaveJournal.file"));
}

TEST_F(SaveCommitTest, AJournalThatIsNotOursIsSetAsideAndTheFilesStayAsTheyAre) {
  {
    GameRun run;
    MakeOld(run.content);
    run.engine.Quit();
  }
  folder.WriteBytes("SaveJournal.file", {'n', 'o', 'p', 'e'});
  GameRun restarted;
  EXPECT_EQ(Inspect(restarted.content), Found::Old);
  EXPECT_TRUE(log.Contains(LogType::Error, "SaveJournal.file"));
  EXPECT_FALSE(folder.Has("SaveJournal.file"));
  EXPECT_EQ(folder.Entries("SaveJournal.file.corrupt-").size(), 1u);
}

// A journal whose entry does not decode as its file's kind never replaces the good file: the
// journal is set aside whole and the old game stays.
TEST_F(SaveCommitTest, AJournalEntryThatDoesNotDecodeNeverReplacesAGoodFile) {
  {
    GameRun run;
    MakeOld(run.content);
    run.engine.Quit();
  }
  const std::vector<std::uint8_t> profileBefore = folder.ReadBytes("GlobalDataFile.file");
  SaveFile profile("GlobalDataFile.file");
  SaveFile levels("LevelDetailsFile.file");
  const std::vector<std::uint8_t> garbage = {1, 2, 3, 4};
  const std::vector<std::uint8_t> levelBytes = folder.ReadBytes("LevelDetailsFile.file");
  const std::array<SaveFile::Entry, 2> entries = {SaveFile::Entry{&levels, levelBytes},
                                                  SaveFile::Entry{&profile, garbage}};
  folder.WriteBytes("SaveJournal.file", SaveFile::EncodeJournal(entries));
  GameRun restarted;
  EXPECT_EQ(Inspect(restarted.content), Found::Old);
  EXPECT_EQ(folder.ReadBytes("GlobalDataFile.file"), profileBefore);
  EXPECT_TRUE(log.Contains(LogType::Error, "does not decode"));
  EXPECT_EQ(folder.Entries("SaveJournal.file.corrupt-").size(), 1u);
}

// A commit with one store that cannot be encoded writes nothing: a journal of the others alone
// would make a mix the next start's truth.
TEST_F(SaveCommitTest, ACommitWithAStoreThatCannotBeEncodedWritesNothing) {
  {
    GameRun run;
    MakeOld(run.content);
    run.engine.Quit();
  }
  {
    GameRun run;
    MakeNew(run.content);
    run.content.weapons.weapons.push_back(nullptr);  // no weapon at a position: not encodable
    const std::uint64_t failed = Storage::failedWriteCount();
    EXPECT_FALSE(run.manager().SaveData());
    EXPECT_GT(Storage::failedWriteCount(), failed);
    EXPECT_FALSE(folder.Has("SaveJournal.file"));
    run.content.weapons.weapons.pop_back();
  }
  GameRun restarted;
  EXPECT_EQ(Inspect(restarted.content), Found::Old);
}

// Nothing is saved before the stores have loaded: a pause before the first frame would write
// the authored defaults over the player's save.
TEST_F(SaveCommitTest, APauseBeforeTheFirstFrameWritesNothing) {
  {
    GameRun run;
    MakeOld(run.content);
    run.engine.Quit();
  }
  const std::vector<std::uint8_t> before = folder.ReadBytes("GlobalDataFile.file");
  {
    GameRun run(/*start=*/false);
    run.engine.SetApplicationPaused(true);
    EXPECT_EQ(folder.ReadBytes("GlobalDataFile.file"), before);
  }
  GameRun restarted;
  EXPECT_EQ(Inspect(restarted.content), Found::Old);
}

// Numbers from the files that index the catalogue or pay coins are brought inside, logged.
TEST_F(SaveCommitTest, HostileNumbersFromTheFilesAreClampedAndLogged) {
  {
    GameRun run;
    run.content.profile.currentSelectedSection = 99;
    run.content.profile.settingsValues.sensitivityValue = std::numeric_limits<float>::quiet_NaN();
    run.content.levels.levels[1]->levelNum = -5;
    run.content.levels.levels[2]->totalUnlockedLevels = 1000000;
    run.content.weapons.weapons[2]->weaponUpgradeSettings->price = -5000;
    run.content.weapons.weapons[2]->weaponUpgradeSettings->upgradePrice = -1;
    run.engine.Quit();
  }
  GameRun restarted;
  EXPECT_EQ(restarted.content.profile.currentSelectedSection, 0);
  EXPECT_TRUE(std::isfinite(restarted.content.profile.settingsValues.sensitivityValue));
  EXPECT_EQ(restarted.content.levels.levels[1]->levelNum, 0);
  EXPECT_EQ(restarted.content.levels.levels[2]->totalUnlockedLevels, restarted.content.profile.totalLevelsPerSection);
  EXPECT_EQ(restarted.content.weapons.weapons[2]->weaponUpgradeSettings->price, 0);
  EXPECT_EQ(restarted.content.weapons.weapons[2]->weaponUpgradeSettings->upgradePrice, 0);
  EXPECT_GE(log.Count(LogType::Warning), 6);
}

TEST(SaveJournalTest, OnlyAWholeJournalNamingTheSaveFilesIsAccepted) {
  SaveFile level("LevelDetailsFile.file");
  SaveFile profile("GlobalDataFile.file");
  SaveFile stranger("../prefs.txt");
  const std::vector<std::uint8_t> a = {1, 2, 3};
  const std::vector<std::uint8_t> b = {4, 5};
  constexpr std::array<std::string_view, 2> names = {"LevelDetailsFile.file", "GlobalDataFile.file"};

  const std::array<SaveFile::Entry, 2> good = {SaveFile::Entry{&level, a}, SaveFile::Entry{&profile, b}};
  const std::vector<std::uint8_t> journal = SaveFile::EncodeJournal(good);
  std::string error;
  const auto entries = SaveFile::DecodeJournal(journal, names, error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].fileName, "LevelDetailsFile.file");
  EXPECT_EQ(entries[0].bytes, a);
  EXPECT_EQ(entries[1].bytes, b);

  // Every cut is refused, never read past the end.
  for (std::size_t cut = 0; cut < journal.size(); ++cut) {
    error.clear();
    EXPECT_TRUE(SaveFile::DecodeJournal(std::span(journal).first(cut), names, error).empty()) << cut;
    EXPECT_NE(error, "") << cut;
  }
  struct Case {
    const char* what;
    std::vector<std::uint8_t> journal;
  };
  std::vector<std::uint8_t> trailing = journal;
  trailing.push_back(0);
  std::vector<std::uint8_t> hugeLength = journal;
  hugeLength[hugeLength.size() - 2 - 4] = 0xFF;  // the second file's length, high byte
  const std::array<SaveFile::Entry, 1> foreign = {SaveFile::Entry{&stranger, a}};
  const std::array<SaveFile::Entry, 2> twice = {SaveFile::Entry{&level, a}, SaveFile::Entry{&level, b}};
  const Case cases[] = {{"trailing bytes", trailing},
                        {"length beyond the data", hugeLength},
                        {"a path that is no save file", SaveFile::EncodeJournal(foreign)},
                        {"a file twice", SaveFile::EncodeJournal(twice)}};
  for (const Case& c : cases) {
    error.clear();
    EXPECT_TRUE(SaveFile::DecodeJournal(c.journal, names, error).empty()) << c.what;
    EXPECT_NE(error, "") << c.what;
  }
}

}  // namespace
}  // namespace fieldops

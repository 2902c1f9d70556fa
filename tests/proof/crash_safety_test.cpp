// Crash safety: the real game, saving again and again while the bot plays, is killed with
// SIGKILL over and over — most of the time inside a save, at every kill point the storage layer
// and the game name, the rest between two frames. After every kill:
//   - every save file present decodes and holds the state from just before the interrupted
//     save or the one it was writing (never a torn or mixed file);
//   - the preference file, saved with them, holds its state before or after, and loads
//     (nothing set aside);
// and the next start (the next run) recovers a whole set — all three stores and the
// preferences from before the save or all four from after it — and reaches the main menu with
// that set's coins. The
// witnesses of "before" and "after" come from the driver, which serializes the game's memory
// when a commit starts; they do not come from the files or the journal under test.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "proof/proof_support.h"

namespace fieldops::proof {
namespace {

// Enough kills that every point is hit many times, few enough for the per-commit suite.
constexpr int kKills = 240;
constexpr std::int64_t kFramesPerRun = 2400;

struct KillPoint {
  const char* name;
  // Hits of the point in one save: the journal, the three files and the preference file each
  // pass the three points of an atomic write once, the gaps between those four files three times.
  int hitsPerSave;
};

// Cycled in this order; the hit is drawn within the first three saves of a run. "frame" kills
// before a frame, outside any save.
const KillPoint kPoints[] = {
    {"after-temp-write", 5}, {"after-flush", 5}, {"after-rename", 5}, {"between-files", 3}, {"frame", 0},
};

class CrashSafety : public ::testing::Test {
 protected:
  ProcessResult Driver(const std::vector<std::string>& args) {
    return RunProgram(scratch_.path(), CRASH_DRIVER, args);
  }

  Scratch scratch_{"crash"};
};

TEST_F(CrashSafety, KilledAgainAndAgainTheGameLosesNothingAndStartsEveryTime) {
  const fs::path data = scratch_ / "data";
  fs::create_directories(data);
  std::mt19937 random(20240611);

  std::map<std::string, int> killsByPoint;
  std::map<std::string, int> killsByFile;
  int insideSave = 0;
  int stateChanged = 0;
  int runsWithoutKill = 0;
  int duringRecovery = 0;
  int reachedMenu = 0;
  std::optional<Witnesses> previous;       // the witnesses of the run before, to judge this start
  std::optional<int> expectedPreferences;  // lines of the preference file the run before left
  std::string finalState;

  const auto judgeStart = [&](const std::vector<nlohmann::json>& report, const Witnesses& w, int run) {
    SCOPED_TRACE("start of run " + std::to_string(run));
    const nlohmann::json loaded = FindEvent(report, "loaded");
    EXPECT_TRUE(loaded.value("game_manager", false));
    // What a kill left of temporary files is gone once the game has started.
    EXPECT_EQ(loaded.value("temporaries", -1), 0) << loaded.dump();
    // The preference file the kill left loads whole: every line of it is a value held.
    if (expectedPreferences) {
      EXPECT_EQ(loaded.value("preferences", -1), *expectedPreferences) << "the preference file did not load whole";
    }
    if (!previous) return;
    // Recovery leaves one whole set: all before or all after the interrupted save.
    EXPECT_NE(LoadedSet(w, *previous), "mixed") << "the start found a mixed or unknown set: level "
                                     << Short(w.loaded[0]) << ", profile " << Short(w.loaded[1]) << ", weapons "
                                     << Short(w.loaded[2]) << ", preferences " << Short(w.loaded[3]);
    const nlohmann::json menu = FindEvent(report, "menu");
    if (menu.is_object()) ++reachedMenu;
    if (menu.is_object() && w.loaded[1]) {
      EXPECT_EQ(menu.value("coins", -2), CoinsOf(*w.loaded[1])) << "the main menu shows other coins than were loaded";
    }
  };

  for (int run = 0; run < kKills; ++run) {
    const KillPoint& point = kPoints[run % std::size(kPoints)];
    const std::int64_t hit =
        point.hitsPerSave > 0
            ? std::uniform_int_distribution<std::int64_t>(1, 3 * point.hitsPerSave)(random)
            : std::uniform_int_distribution<std::int64_t>(1, 1200)(random);
    const fs::path witness = scratch_ / ("witness-" + std::to_string(run));
    const fs::path reportPath = scratch_ / ("report-" + std::to_string(run) + ".jsonl");
    SCOPED_TRACE("run " + std::to_string(run) + ": " + point.name + " hit " + std::to_string(hit));

    const ProcessResult result = Driver({"--data-dir", data.string(), "--seed", std::to_string(run + 1), "--frames",
                                         std::to_string(kFramesPerRun), "--save-on-change",
                                         "--kill-point", point.name, "--kill-hit", std::to_string(hit), "--witness",
                                         witness.string(), "--report", reportPath.string()});
    const std::vector<nlohmann::json> report = ReadReport(reportPath);
    // A kill in the first frame comes while the start completes an interrupted save from its
    // journal, before the driver has written anything: the files are then judged against the
    // run before, whose save is being completed.
    const bool started = FindEvent(report, "loaded").is_object();
    const Witnesses w = started ? Witnesses::Read(witness) : previous.value_or(Witnesses::Read(witness));
    if (started) judgeStart(report, w, run);
    for (const nlohmann::json& differs : EventsNamed(report, "disk-differs")) {
      ADD_FAILURE() << "a finished save did not leave its files: " << differs.dump();
    }

    const nlohmann::json kill = FindEvent(report, "kill");
    if (result.signal == SIGKILL) {
      ASSERT_TRUE(kill.is_object()) << "killed, but not by the driver:\n" << result.Describe();
      ++killsByPoint[point.name];
      const std::string file = kill.value("file", "");
      if (!file.empty()) ++killsByFile[file];
      if (std::string_view(point.name) != "frame") ++insideSave;
      if (!started) ++duringRecovery;
      if (std::string_view(point.name) != "frame" && w.old != w.now) ++stateChanged;
    } else {
      ASSERT_TRUE(started) << result.Describe();
      ASSERT_EQ(result.exitCode, 0) << result.Describe();
      EXPECT_TRUE(FindEvent(report, "quit").is_object()) << result.Describe();
      ++runsWithoutKill;
    }

    // Every save file present decodes and holds the state before or after the save.
    for (std::size_t i = 0; i < kSaveSet.size(); ++i) {
      SCOPED_TRACE(kSaveSet[i]);
      const std::optional<std::string> disk = ReadIfPresent(data / kSaveSet[i]);
      if (disk && kSaveSet[i] != kPreferenceFile) {
        EXPECT_NO_THROW(DecodeAll(*disk));
      }
      if (result.signal == SIGKILL && std::string_view(point.name) == "frame") {
        // Between two frames no save is under way: the last one is whole.
        EXPECT_EQ(disk, w.now[i]) << "holds " << Short(disk) << ", the last save wrote " << Short(w.now[i]);
      } else if (result.signal == SIGKILL) {
        EXPECT_TRUE(disk == w.old[i] || disk == w.now[i])
            << "holds " << Short(disk) << "; before " << Short(w.old[i]) << ", after " << Short(w.now[i]);
      }
    }
    for (const std::string& name : EntriesStartingWith(data, "")) {
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name << " was set aside";
    }
    if (::testing::Test::HasFatalFailure()) return;
    if (::testing::Test::HasFailure() && run > 0) break;  // one broken run says enough

    if (started) previous = w;
    // A journal left behind holds the preferences the next start loads; the judge of the set
    // covers them then.
    const std::string prefsLeft = ReadIfPresent(data / kPreferenceFile).value_or("");
    expectedPreferences = fs::exists(data / kJournalFile)
                              ? std::nullopt
                              : std::optional<int>(static_cast<int>(std::count(prefsLeft.begin(), prefsLeft.end(), '\n')));
    fs::remove_all(witness);
  }

  // One more start, killed nowhere: it recovers, reaches the main menu and quits properly.
  {
    const fs::path witness = scratch_ / "witness-final";
    const fs::path reportPath = scratch_ / "report-final.jsonl";
    const ProcessResult result = Driver({"--data-dir", data.string(), "--seed", "7", "--frames", "3000",
                                         "--stop-at-menu", "0", "--witness", witness.string(), "--report",
                                         reportPath.string()});
    ASSERT_EQ(result.exitCode, 0) << result.Describe();
    const std::vector<nlohmann::json> report = ReadReport(reportPath);
    judgeStart(report, Witnesses::Read(witness), kKills);
    const nlohmann::json menu = FindEvent(report, "menu");
    EXPECT_TRUE(menu.is_object()) << "the last start did not reach the main menu";
    finalState = menu.dump();
  }

  std::ostringstream summary;
  int kills = 0;
  for (const auto& [name, count] : killsByPoint) kills += count;
  summary << "SIGKILL " << kills << " times (" << insideSave << " inside a save, " << stateChanged
          << " of them with the state changing, " << duringRecovery << " while a start completed an interrupted save; "
          << runsWithoutKill << " runs ended before their kill point)\n";
  for (const KillPoint& p : kPoints) summary << "  " << p.name << ": " << killsByPoint[p.name] << "\n";
  summary << "inside a save, by file:\n";
  for (const auto& [file, count] : killsByFile) summary << "  " << file << ": " << count << "\n";
  summary << reachedMenu << " of " << kKills + 1 << " starts reached the main menu (before their kill); the last start: "
          << finalState << "\n";
  std::cout << summary.str();
  RecordProperty("kills", kills);
  RecordProperty("kills_inside_a_save", insideSave);
  EXPECT_GE(kills, 200);
  EXPECT_GT(insideSave, kills / 2);
  EXPECT_GT(reachedMenu, kKills / 2);
}

// The judge above is only worth its passes if it sees a torn save: without the journal, a kill
// between the level file and the profile of a save that changes both leaves a new level file
// beside an old profile, and the next start must be judged mixed.
TEST_F(CrashSafety, WithoutTheJournalAKillBetweenFilesIsSeenAsAMixedSet) {
  const fs::path base = scratch_ / "base";
  fs::create_directories(base);
  ASSERT_EQ(Driver({"--data-dir", base.string(), "--frames", "600", "--save-on-change"}).exitCode, 0);
  // The gap after the level file is every odd hit; look for a save that changes both files.
  for (int hit = 1; hit < 80; hit += 2) {
    const fs::path data = scratch_ / "data";
    const fs::path killed = scratch_ / "killed";
    fs::remove_all(data);
    fs::remove_all(killed);
    fs::copy(base, data, fs::copy_options::recursive);
    const ProcessResult kill = Driver({"--data-dir", data.string(), "--frames", "6000", "--save-on-change",
                                       "--kill-point", "between-files", "--kill-hit", std::to_string(hit),
                                       "--lose-journal", "--witness", killed.string()});
    ASSERT_EQ(kill.signal, SIGKILL) << kill.Describe();
    const Witnesses before = Witnesses::Read(killed);
    if (before.old[0] == before.now[0] || before.old[1] == before.now[1]) continue;

    const fs::path start = scratch_ / "start";
    ASSERT_EQ(Driver({"--data-dir", data.string(), "--frames", "600", "--stop-at-menu", "0", "--witness",
                      start.string()}).exitCode, 0);
    EXPECT_EQ(LoadedSet(Witnesses::Read(start), before), "mixed");
    return;
  }
  FAIL() << "no save changed both the level file and the profile";
}

}  // namespace
}  // namespace fieldops::proof

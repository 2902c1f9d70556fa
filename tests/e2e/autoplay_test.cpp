// `fieldops autoplay` run as a designer runs it: from a fresh data folder, the summary line read
// back, the files it leaves decoded by `fieldops save show`, and the same seed giving the same
// run.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"

namespace fieldops::e2e {
namespace {

using Json = nlohmann::json;

/// The summary line of a run, checked for its shape.
Json Summary(const ProcessResult& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Without a newline, find gives npos and the whole output becomes the line; the size check below
  // then fails. That one check therefore proves both that the line is terminated and that nothing
  // follows it.
  const std::string line = run.out.substr(0, run.out.find('\n'));
  EXPECT_EQ(run.out.size(), line.size() + 1) << "one line on standard output:\n" << run.out;
  // With exceptions turned off, bad JSON comes back as a discarded value, so the test can report
  // the offending text instead of ending in a throw.
  Json summary = Json::parse(line, nullptr, false);
  EXPECT_FALSE(summary.is_discarded()) << line;
  return summary;
}

TEST(AutoplayTest, ThirtyMissionsFromAFreshFolderOpenTheSecondSection) {
  TempFolder folder("autoplay");
  const fs::path data = folder.path() / "data";
  const ProcessResult run = RunFieldops({"autoplay", "--data-dir", data.string(), "--missions", "30"}, folder.path());
  const Json summary = Summary(run);
  // The checks below look up keys, which a discarded value does not have, so the test stops here
  // if parsing failed.
  ASSERT_TRUE(summary.is_object());
  // Every warning and error of the game's log reaches stderr as a "fieldops: warning:" or
  // "fieldops: error:" line: thirty missions of the shipped content must raise none (no missing
  // sound, no missing reference).
  EXPECT_EQ(run.err.find("fieldops: warning: "), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("fieldops: error: "), std::string::npos) << run.err;

  std::set<std::string> keys;
  for (const auto& [key, value] : summary.items()) keys.insert(key);
  // Comparing whole sets catches a key that was added as well as one that went missing, so a
  // change to the summary's format has to be made here too.
  EXPECT_EQ(keys, (std::set<std::string>{"missions", "won", "lost", "coins", "open_levels", "frames",
                                         "simulated_seconds", "wall_seconds", "levels", "sections"}));
  EXPECT_EQ(summary["missions"], 30);
  EXPECT_EQ(summary["won"].get<int>() + summary["lost"].get<int>(), 30);
  ASSERT_GE(summary["open_levels"].size(), 2u);
  EXPECT_GE(summary["open_levels"][1].get<int>(), 1) << "the second section is open";
  EXPECT_GT(summary["frames"].get<long long>(), 0);
  // Simulated time is counted in frames at 60 a second, whatever the real speed of the run: 5400
  // frames must be reported as 90 seconds.
  EXPECT_NEAR(summary["simulated_seconds"].get<double>(), summary["frames"].get<double>() / 60.0, 1e-6);

  int played = 0;
  int won = 0;
  // The per-level rows are added up and compared with the totals, so a mission that is missing
  // from the rows or counted twice shows up as a wrong sum.
  for (const Json& level : summary["levels"]) {
    std::set<std::string> levelKeys;
    for (const auto& [key, value] : level.items()) levelKeys.insert(key);
    EXPECT_EQ(levelKeys, (std::set<std::string>{"section", "level", "played", "won", "mean_time_left", "coins"}));
    played += level["played"].get<int>();
    won += level["won"].get<int>();
    EXPECT_LE(level["won"].get<int>(), level["played"].get<int>());
  }
  EXPECT_EQ(played, 30);
  EXPECT_EQ(won, summary["won"].get<int>());
  // A progress line per mission when standard error is not a terminal.
  EXPECT_NE(run.err.find("mission 30/30"), std::string::npos) << run.err;

  // The files it leaves are whole save files.
  const ProcessResult shown = RunFieldops({"save", "show", "--data-dir", data.string()}, folder.path());
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const Json files = Json::parse(shown.out, nullptr, false);
  ASSERT_FALSE(files.is_discarded()) << shown.out;
  // The profile holds the coin balance the summary reports; the level file holds the open
  // levels it reports.
  EXPECT_EQ(files["GlobalDataFile.file"]["coins"], summary["coins"]);
  const Json& sections = files["LevelDetailsFile.file"]["levels"];
  // This has to stop the test on a mismatch, because the loop below uses one index for both
  // arrays.
  ASSERT_EQ(sections.size(), summary["open_levels"].size());
  for (std::size_t s = 0; s < sections.size(); ++s) {
    EXPECT_EQ(sections[s]["totalUnlockedLevels"], summary["open_levels"][s]) << "section " << s;
  }
}

TEST(AutoplayTest, TheSameSeedAndSaveGiveTheSameRun) {
  TempFolder folder("autoplay-seed");
  // Each call gets a data folder of its own, so no run starts from the progress another one saved.
  // Upgrades are switched off for these runs.
  auto runFresh = [&folder](const std::string& name, const std::string& seed) {
    const fs::path data = folder.path() / name;
    Json summary = Summary(RunFieldops({"autoplay", "--data-dir", data.string(), "--missions", "8", "--seed", seed,
                                        "--no-upgrades"},
                                       folder.path()));
    EXPECT_GT(summary["wall_seconds"].get<double>(), 0.0);
    // Real elapsed time differs between identical runs, so it is checked for being positive and
    // then removed; everything left in the summary must match exactly.
    summary.erase("wall_seconds");
    return summary;
  };
  const Json first = runFresh("a", "42");
  const Json second = runFresh("b", "42");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first["missions"], 8);
  // The seed is what the run depends on.
  EXPECT_NE(runFresh("c", "43"), first);
}

/// The lines of a mission log.
std::vector<Json> Records(const fs::path& file) {
  std::vector<Json> lines;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) {
    Json record = Json::parse(line, nullptr, false);
    EXPECT_TRUE(record.is_object()) << line;
    // A line that is not an object fails the check above but is still kept, so the size of the
    // result is the number of lines in the file, and the order is the file's own.
    lines.push_back(std::move(record));
  }
  return lines;
}

/// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  // Directory iteration has no fixed order, so the map's sorted names are what make two snapshots
  // comparable. A file that was added, removed or changed makes them unequal; subfolders are left
  // out.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadText(entry.path());
  }
  return files;
}

TEST(AutoplayTest, ASweepGivesTheSameRecordsWhateverItsJobsAndNeverWritesItsSave) {
  TempFolder folder("autoplay-sweep");
  const fs::path save = folder.path() / "save";
  // A played save to start from: the first section's opening levels won.
  Summary(RunFieldops({"autoplay", "--data-dir", save.string(), "--missions", "3", "--seed", "5"}, folder.path()));
  // The snapshot is taken after the preparing run, which does write the save, and before the
  // sweeps, which must not.
  const auto before = FolderBytes(save);
  auto sweep = [&](const std::string& jobs) {
    // The job count is part of the file name, so the second sweep does not overwrite the first
    // one's records.
    const fs::path out = folder.path() / ("jobs" + jobs + ".jsonl");
    const ProcessResult run = RunFieldops({"autoplay", "--data-dir", save.string(), "--seeds", "11..14", "--missions",
                                           "3", "--jobs", jobs, "--campaign", "--missions-out", out.string()},
                                          folder.path());
    Json summary = Summary(run);
    // Four seeds, 11 to 14, with three missions each make 12; the progress count covers the whole
    // sweep and not a single seed.
    EXPECT_NE(run.err.find("mission 12/12 seed "), std::string::npos) << run.err;
    summary.erase("wall_seconds");
    return std::make_pair(summary, ReadText(out));
  };
  const auto [oneSummary, oneRecords] = sweep("1");
  const auto [threeSummary, threeRecords] = sweep("3");
  // The files are compared as text, so the order of the records has to match too, even though
  // three jobs may finish their missions in a different order than one.
  EXPECT_EQ(oneRecords, threeRecords);
  EXPECT_EQ(oneSummary, threeSummary);
  EXPECT_EQ(FolderBytes(save), before) << "a sweep plays on copies";

  const std::vector<Json> records = Records(folder.path() / "jobs3.jsonl");
  ASSERT_EQ(records.size(), 12u);
  EXPECT_EQ(oneSummary["missions"], 12);
  // In seed order, each seed's missions in the order played; the campaign goes on from the
  // save's newest level of the first section.
  for (std::size_t i = 0; i < records.size(); ++i) {
    // With three records to a seed, record 7 belongs to seed 11 + 7 / 3 = 13 and is on level 3 + 7
    // % 3 = 4. The level starts again at 3 for each seed because each plays from the same save,
    // not from where the previous seed stopped.
    EXPECT_EQ(records[i]["seed"], 11 + i / 3) << i;
    EXPECT_EQ(records[i]["section"], 0) << i;
    EXPECT_EQ(records[i]["level"], 3 + i % 3) << i;
    // A record's cause is null exactly when the mission was won, so a loss without a cause fails
    // here, and so does a win with one.
    EXPECT_EQ(records[i]["won"].get<bool>(), records[i]["cause"].is_null()) << records[i];
  }
  // Different seeds play differently.
  EXPECT_NE(records[0].dump(), records[3].dump());
}

TEST(AutoplayTest, TheShardsOfASweepTogetherGiveItsRecords) {
  TempFolder folder("autoplay-shards");
  const std::string fresh = (folder.path() / "fresh").string();
  // The whole sweep and its three parts are all given the same data folder. Their records can only
  // be compared if none of them leaves progress there for the next to start from.
  auto sweep = [&](const std::vector<std::string>& extra, const std::string& name) {
    const fs::path out = folder.path() / (name + ".jsonl");
    std::vector<std::string> args = {"autoplay", "--data-dir", fresh, "--seeds", "3..7", "--missions", "2",
                                     "--missions-out", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Summary(RunFieldops(args, folder.path()));
    return ReadText(out);
  };
  const std::string whole = sweep({"--jobs", "2"}, "whole");
  std::string merged;
  // Five seeds in three parts: 3; 4 and 5; 6 and 7.
  const std::vector<std::vector<int>> seedsOf = {{3}, {4, 5}, {6, 7}};
  for (int part = 1; part <= 3; ++part) {
    const std::string records = sweep({"--shard", std::to_string(part) + "/3"}, "part" + std::to_string(part));
    std::istringstream lines(records);
    std::vector<int> seeds;
    for (std::string line; std::getline(lines, line);) {
      const int seed = Json::parse(line)["seed"].get<int>();
      // Repeated neighbours are collapsed, so two missions for each of seeds 4 and 5 are read as
      // 4, 5. A seed that came back after another one would be listed twice and fail the
      // comparison.
      if (seeds.empty() || seeds.back() != seed) seeds.push_back(seed);
    }
    EXPECT_EQ(seeds, seedsOf[static_cast<std::size_t>(part - 1)]) << "part " << part;
    merged += records;
  }
  // Five seeds with two missions each give ten records, each ended by a newline.
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 10);
  // The parts are joined in shard order with no sorting, so the shards must be consecutive slices
  // of the seed range for the text to match.
  EXPECT_EQ(merged, whole);
}

TEST(AutoplayTest, AnInterruptedSweepStopsItsWorkersAndStillEndsWithItsSummary) {
  TempFolder folder("autoplay-stop");
  // The sweep's temporary copies go here, to see that none is left behind.
  const fs::path temp = folder.path() / "tmp";
  fs::create_directories(temp);
  const char* oldTemp = std::getenv("TMPDIR");
  // The value is copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string restore = oldTemp != nullptr ? oldTemp : "";
  // A child process inherits the environment it is started with, so the variable is set in the
  // test's own process just before the launch and put back right after it. Leaving it set would
  // send the temporary files of later tests into a folder that belongs to this one.
  setenv("TMPDIR", temp.c_str(), 1);
  // Forty seeds with 1000 missions each are 40000 missions, so that the sweep is still busy when
  // the signal arrives.
  RunningFieldops run({"autoplay", "--data-dir", (folder.path() / "save").string(), "--seeds", "1..40", "--missions",
                       "1000", "--jobs", "3"},
                      folder.path());
  if (oldTemp != nullptr) {
    setenv("TMPDIR", restore.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  bool progress = false;
  // This polls for at most 1500 times 20 ms, about 30 seconds of sleeping. The signal must not be
  // sent before some missions have ended, or the summary would have nothing to report.
  for (int i = 0; i < 1500 && !progress; ++i) {
    // The whole of the error output is read again each time, so a line printed between two polls
    // is not missed. The text cannot match mission 13, because the number has to follow the space
    // directly.
    progress = ReadText(folder.path() / ".stderr").find("mission 3/") != std::string::npos;
    usleep(20000);
  }
  ASSERT_TRUE(progress) << ReadText(folder.path() / ".stderr");
  EXPECT_EQ(run.Stop(SIGTERM), 130);
  const std::string err = ReadText(folder.path() / ".stderr");
  EXPECT_NE(err.find("fieldops: the sweep was interrupted"), std::string::npos) << err;
  // Even after the signal, standard output must hold one complete JSON document, so a script that
  // reads it needs no special case for an interrupted run.
  const Json summary = Json::parse(run.out(), nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out();
  // The third mission's progress line was seen before the signal, so the summary must count at
  // least those three.
  EXPECT_GE(summary["missions"].get<int>(), 3);
  EXPECT_TRUE(fs::is_empty(temp)) << "the copies are removed";
  EXPECT_FALSE(fs::exists(folder.path() / "save")) << "the save is never written";
}

TEST(AutoplayTest, OneLevelIsPlayedAgainAndAgainAndAClosedOneIsRefused) {
  TempFolder folder("autoplay-level");
  const fs::path save = folder.path() / "save";
  // This campaign run prepares the save: it has to open level 2, or the next command would be
  // refused in the way level 30 is below.
  Summary(RunFieldops({"autoplay", "--data-dir", save.string(), "--missions", "4", "--seed", "5", "--campaign"},
                      folder.path()));
  const fs::path out = folder.path() / "level.jsonl";
  const Json summary = Summary(RunFieldops({"autoplay", "--data-dir", save.string(), "--section", "0", "--level", "2",
                                            "--missions", "4", "--missions-out", out.string()},
                                           folder.path()));
  // Four missions on one level must be gathered into a single row with a played count of 4, not
  // listed as four rows.
  ASSERT_EQ(summary["levels"].size(), 1u) << summary;
  EXPECT_EQ(summary["levels"][0]["level"], 2);
  EXPECT_EQ(summary["levels"][0]["played"], 4);
  for (const Json& record : Records(out)) EXPECT_EQ(record["level"], 2);

  const ProcessResult closed = RunFieldops(
      {"autoplay", "--data-dir", save.string(), "--section", "0", "--level", "30", "--missions", "2"}, folder.path());
  // The arguments are well formed and only the save's progress rules the level out, so this is
  // exit status 1 and there is still a summary.
  EXPECT_EQ(closed.exitCode, 1);
  EXPECT_NE(closed.err.find("level 30 of section 0 is not open in this save"), std::string::npos) << closed.err;
  // The summary still ends the output, and shows nothing played.
  const Json none = Json::parse(closed.out, nullptr, false);
  ASSERT_TRUE(none.is_object()) << closed.out;
  EXPECT_EQ(none["missions"], 0);
}

TEST(AutoplayTest, RefusesBadRoutesAndSeedRanges) {
  TempFolder folder("autoplay-routes");
  const std::string data = (folder.path() / "d").string();
  // The cases cover ranges that are reversed, malformed or too long, options that need --seeds or
  // --level beside them, pairs that exclude each other, and shards outside 1 to N. The range
  // 0..4294967295 holds 4294967296 seeds, one more than a 32-bit count can express, and 1/4 asks
  // for more parts than the three seeds can fill.
  const std::vector<std::vector<std::string>> bad = {
      {"--seeds", "9..3"},       {"--seeds", "x"},      {"--seeds", "1..2..3"}, {"--jobs", "2"},
      {"--section", "1"},        {"--campaign", "--section", "0", "--level", "1"},
      {"--seed", "1", "--seeds", "1..2"}, {"--seeds", "0..4294967295"},
      {"--shard", "1/2"},        {"--seeds", "1..3", "--shard", "0/2"}, {"--seeds", "1..3", "--shard", "3/2"},
      {"--seeds", "1..3", "--shard", "1/4"}, {"--seeds", "1..3", "--shard", "2"}};
  for (const auto& extra : bad) {
    std::vector<std::string> args = {"autoplay", "--data-dir", data, "--missions", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ProcessResult run = RunFieldops(args, folder.path());
    EXPECT_NE(run.exitCode, 0) << extra[0] << " " << (extra.size() > 1 ? extra[1] : "");
    // Unlike the closed level, which ends with an empty summary, a refused command line prints
    // nothing at all on standard output.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(run.err.empty());
  }
  // The refused commands all name the same folder, so one check after the loop covers them
  // together: each must be turned down before the data folder is created.
  EXPECT_FALSE(fs::exists(data)) << "nothing was played";
}

TEST(AutoplayTest, RefusesABadMissionCount) {
  TempFolder folder("autoplay-args");
  const ProcessResult run =
      RunFieldops({"autoplay", "--data-dir", (folder.path() / "d").string(), "--missions", "0"}, folder.path());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.out.empty());
  // The message has to name the option, so that the user can tell which argument was wrong.
  EXPECT_NE(run.err.find("--missions"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fieldops::e2e

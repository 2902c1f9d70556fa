// `fieldops autoplay` run as a designer runs it: from a fresh data folder, the summary line read
// back, the files it leaves decoded by `fieldops save show`, and the same seed giving the same
// run.

#include <set>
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
  const std::string line = run.out.substr(0, run.out.find('\n'));
  EXPECT_EQ(run.out.size(), line.size() + 1) << "one line on standard output:\n" << run.out;
  Json summary = Json::parse(line, nullptr, false);
  EXPECT_FALSE(summary.is_discarded()) << line;
  return summary;
}

TEST(AutoplayTest, ThirtyMissionsFromAFreshFolderOpenTheSecondSection) {
  TempFolder folder("autoplay");
  const fs::path data = folder.path() / "data";
  const ProcessResult run = RunFieldops({"autoplay", "--data-dir", data.string(), "--missions", "30"}, folder.path());
  const Json summary = Summary(run);
  ASSERT_TRUE(summary.is_object());
  // Every warning and error of the game's log reaches stderr as a "log:" line: thirty missions
  // of the shipped content must raise none (no missing sound, no missing reference).
  EXPECT_EQ(run.err.find("log: "), std::string::npos) << run.err;

  std::set<std::string> keys;
  for (const auto& [key, value] : summary.items()) keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{"missions", "won", "lost", "coins", "open_levels", "frames",
                                         "simulated_seconds", "wall_seconds", "levels"}));
  EXPECT_EQ(summary["missions"], 30);
  EXPECT_EQ(summary["won"].get<int>() + summary["lost"].get<int>(), 30);
  ASSERT_GE(summary["open_levels"].size(), 2u);
  EXPECT_GE(summary["open_levels"][1].get<int>(), 1) << "the second section is open";
  EXPECT_GT(summary["frames"].get<long long>(), 0);
  EXPECT_NEAR(summary["simulated_seconds"].get<double>(), summary["frames"].get<double>() / 60.0, 1e-6);

  int played = 0;
  int won = 0;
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
  // The profile's second message is the coin balance the summary reports; the level file holds
  // the open levels it reports.
  EXPECT_EQ(files["GlobalDataFile.file"]["values"][1], summary["coins"]);
  const Json& sections = files["LevelDetailsFile.file"]["values"][0];
  ASSERT_EQ(sections.size(), summary["open_levels"].size());
  for (std::size_t s = 0; s < sections.size(); ++s) {
    EXPECT_EQ(sections[s]["totalUnlockedLevels"], summary["open_levels"][s]) << "section " << s;
  }
}

TEST(AutoplayTest, TheSameSeedAndSaveGiveTheSameRun) {
  TempFolder folder("autoplay-seed");
  auto runFresh = [&folder](const std::string& name, const std::string& seed) {
    const fs::path data = folder.path() / name;
    Json summary = Summary(RunFieldops({"autoplay", "--data-dir", data.string(), "--missions", "8", "--seed", seed,
                                        "--no-upgrades"},
                                       folder.path()));
    EXPECT_GT(summary["wall_seconds"].get<double>(), 0.0);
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

TEST(AutoplayTest, RefusesABadMissionCount) {
  TempFolder folder("autoplay-args");
  const ProcessResult run =
      RunFieldops({"autoplay", "--data-dir", (folder.path() / "d").string(), "--missions", "0"}, folder.path());
  EXPECT_NE(run.exitCode, 0);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("--missions"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fieldops::e2e

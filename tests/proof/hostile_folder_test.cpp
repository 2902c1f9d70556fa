// Hostile folders: links planted where the game writes, a pipe in place of a log, leftovers of
// a crash, a pending save read by `save show`, and a relative XDG_DATA_HOME. Each is judged by
// what it would cost without the guard: a file outside the folder overwritten, a game hung on a
// pipe, a save shown that the game would not load, saves in a folder nobody asked for.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "proof/proof_support.h"

namespace fieldops::proof {
namespace {

class HostileFolder : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return RunProgram(scratch_.path(), FIELDOPS_EXE, args, options);
  }
  /// A folder with a save the game made.
  void MakeSave(const fs::path& data) {
    const ProcessResult made = Run({"autoplay", "--data-dir", data.string(), "--missions", "2"});
    ASSERT_EQ(made.exitCode, 0) << made.Describe();
  }
  Scratch scratch_{"folder"};
};

TEST_F(HostileFolder, LinksPlantedInTheFolderNeverTurnAWriteIntoOneElsewhere) {
  const fs::path real = scratch_ / "real";
  MakeSave(real);
  const fs::path victim = scratch_ / "victim";
  WriteText(victim, "not the game's\n");
  // Every name the game writes or removes by, as a link to a file outside the folder (but the
  // lock's: a game refuses to start on a planted lock, see one_game_test).
  const std::vector<std::string> planted = {"analytics.jsonl", "notifications.jsonl",
                                            "SaveJournal.file", "GlobalDataFile.file.tmp",
                                            "WeaponDetailsFile.file.tmp-00ff00", "prefs.txt.tmp-abcdef"};
  for (const std::string& name : planted) {
    fs::remove(real / name);
    fs::create_symlink(victim, real / name);
  }
  // What a crash left: a temporary file of its own.
  WriteText(real / "LevelDetailsFile.file.tmp-123abc", "half a save");
  // The data folder itself may be a link: the player's choice.
  const fs::path data = scratch_ / "data";
  fs::create_directory_symlink(real, data);

  const ProcessResult run = Run({"autoplay", "--data-dir", data.string(), "--missions", "2"});
  EXPECT_EQ(run.exitCode, 0) << run.Describe();
  EXPECT_EQ(ReadText(victim), "not the game's\n") << "a write followed a link";
  EXPECT_FALSE(fs::exists(real / "LevelDetailsFile.file.tmp-123abc")) << "a crash's leftover stayed";
  for (const char* name : {"WeaponDetailsFile.file.tmp-00ff00", "prefs.txt.tmp-abcdef"}) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(real / name))) << name << ": a link is not the game's to remove";
  }
  for (const std::string& name : kSaveFiles) EXPECT_NO_THROW(DecodeAll(ReadText(real / name))) << name;
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.Describe();
}

TEST_F(HostileFolder, APipeInPlaceOfALogIsWarnedAboutOnceAndTheGamePlaysOn) {
  const fs::path data = scratch_ / "data";
  fs::create_directories(data);
  ASSERT_EQ(::mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((data / "notifications.jsonl").c_str(), 0644), 0);
  const ProcessResult run = Run({"autoplay", "--data-dir", data.string(), "--missions", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.Describe();
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("analytics.jsonl\" is not a regular file"), 1u) << run.Describe();
  EXPECT_EQ(count("notifications.jsonl\" is not a regular file"), 1u) << run.Describe();
  EXPECT_EQ(nlohmann::json::parse(run.out.substr(0, run.out.find('\n'))).value("missions", 0), 3);
}

TEST_F(HostileFolder, SaveShowNamesAPendingSaveAndShowsTheSetTheGameLoads) {
  const fs::path data = scratch_ / "data";
  ASSERT_EQ(RunProgram(scratch_.path(), CRASH_DRIVER, {"--data-dir", data.string(), "--frames", "900",
                                                        "--save-on-change"}).exitCode, 0);
  // The disk fills after the journal of the next save: the journal holds a newer set than the files.
  const fs::path witness = scratch_ / "w";
  ASSERT_EQ(RunProgram(scratch_.path(), CRASH_DRIVER, {"--data-dir", data.string(), "--frames", "1500", "--seed", "5",
                                                        "--save-on-change", "--full-from", "2", "--witness",
                                                        witness.string()}).exitCode, 0);
  ASSERT_TRUE(fs::exists(data / kJournalFile));
  // What the files on disk hold no longer matters while the journal is pending: spoil one.
  WriteText(data / kLevelFile, "not what the game loads");
  const ProcessResult show = Run({"save", "show", "--data-dir", data.string()});
  ASSERT_EQ(show.exitCode, 0) << show.Describe();
  EXPECT_NE(show.err.find("an interrupted save is pending"), std::string::npos) << show.Describe();
  const nlohmann::json shown = nlohmann::json::parse(show.out);
  EXPECT_TRUE(shown[std::string(kJournalFile)].value("pending", false)) << show.out;
  // Each file as the game loads it: the journal's, not the one on disk. The witnessed set, shown
  // from a folder of its own, is what must appear.
  const fs::path expected = scratch_ / "expected";
  fs::create_directories(expected);
  for (const std::string& name : kSaveFiles) fs::copy_file(witness / "new" / name, expected / name);
  const ProcessResult reference = Run({"save", "show", "--data-dir", expected.string()});
  ASSERT_EQ(reference.exitCode, 0) << reference.Describe();
  const nlohmann::json wanted = nlohmann::json::parse(reference.out);
  for (const std::string& name : kSaveFiles) {
    EXPECT_EQ(shown[name], wanted[name]) << name;
    EXPECT_NE(shown[name].dump(), "") << name;
  }
}

TEST_F(HostileFolder, ARelativeXdgDataHomeIsIgnoredByEveryCommandAlike) {
  const fs::path home = scratch_ / "home";
  fs::create_directories(home);
  RunOptions options;
  options.env = {"XDG_DATA_HOME=relative/place", "HOME=" + home.string()};
  const ProcessResult played = Run({"autoplay", "--missions", "1"}, options);
  EXPECT_EQ(played.exitCode, 0) << played.Describe();
  const fs::path expected = home / ".local" / "share" / "fieldops";
  EXPECT_TRUE(fs::exists(expected / kProfileFile)) << "autoplay did not save under HOME";
  EXPECT_FALSE(fs::exists(scratch_ / "relative")) << "a relative XDG_DATA_HOME was used";
  const ProcessResult shown = Run({"save", "show"}, options);
  EXPECT_EQ(shown.exitCode, 0) << shown.Describe();
  EXPECT_FALSE(nlohmann::json::parse(shown.out)[std::string(kProfileFile)].contains("missing")) << shown.out;
  // Without any absolute folder the game refuses, as save show does, instead of guessing one.
  options.env = {"XDG_DATA_HOME=relative", "HOME=also-relative"};
  const ProcessResult none = Run({"autoplay", "--missions", "1"}, options);
  EXPECT_EQ(none.exitCode, 1) << none.Describe();
  EXPECT_NE(none.err.find("no data folder"), std::string::npos) << none.Describe();
}

}  // namespace
}  // namespace fieldops::proof

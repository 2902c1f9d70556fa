// A game start against hostile files: the real game (the crash driver, which hosts it as
// `fieldops play` does) starts in a data folder where one file is broken, and must reach the
// main menu, name the file in its log, keep the broken bytes where a person can recover them,
// and leave the good files' progress alone. A data folder that cannot be written is made two
// ways: by running the game as "nobody" on a folder only root may write (setpriv; CI runs as
// root, which permissions do not stop), and by the storage layer's fault hook failing each step
// of every write.

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "proof/hostile_bytes.h"
#include "proof/proof_support.h"

namespace fieldops::proof {
namespace {

/// A save the game itself wrote: some missions played, coins earned and spent.
class GoodSave {
 public:
  static const GoodSave& Get() {
    static const GoodSave save;
    return save;
  }
  std::string level, profile, weapons, prefs;
  int coins = 0;

  void CopyTo(const fs::path& folder) const {
    fs::create_directories(folder);
    WriteText(folder / kLevelFile, level);
    WriteText(folder / kProfileFile, profile);
    WriteText(folder / kWeaponFile, weapons);
    WriteText(folder / kPreferenceFile, prefs);
  }

 private:
  GoodSave() {
    const fs::path folder = fs::temp_directory_path() / ("fieldops-proof-good-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const ProcessResult made =
        RunProgram(folder, CRASH_DRIVER, {"--data-dir", (folder / "data").string(), "--frames", "2400",
                                          "--save-on-change"});
    EXPECT_EQ(made.exitCode, 0) << made.Describe();
    level = ReadText(folder / "data" / kLevelFile);
    profile = ReadText(folder / "data" / kProfileFile);
    weapons = ReadText(folder / "data" / kWeaponFile);
    prefs = ReadText(folder / "data" / kPreferenceFile);
    coins = CoinsOf(profile);
    fs::remove_all(folder);
  }
};

struct StartResult {
  ProcessResult process;
  std::vector<nlohmann::json> report;

  bool ReachedMenu() const { return FindEvent(report, "menu").is_object(); }
  int MenuCoins() const { return FindEvent(report, "menu").value("coins", -1); }
  /// Whether a warning or error of the game names `file`.
  bool Logged(std::string_view file) const {
    for (const nlohmann::json& e : EventsNamed(report, "log")) {
      if (e.value("message", "").find(file) != std::string::npos) return true;
    }
    return false;
  }
  std::string Log() const {
    std::string text;
    for (const nlohmann::json& e : EventsNamed(report, "log")) text += e.value("message", "") + "\n";
    return text + process.Describe();
  }
};

class HostileStart : public ::testing::Test {
 protected:
  /// Starts the game in `data`, plays to the main menu's first frame, quits properly (which saves).
  StartResult Start(const fs::path& data, std::vector<std::string> extra = {}, bool asNobody = false) {
    const fs::path reports = scratch_ / "reports";
    fs::create_directories(reports);
    fs::permissions(reports, fs::perms::all);
    const fs::path reportPath = reports / ("report-" + std::to_string(starts_++) + ".jsonl");
    std::vector<std::string> args = {"--data-dir", data.string(), "--frames", "1500", "--stop-at-menu", "0",
                                     "--report", reportPath.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunOptions options;
    options.asNobody = asNobody;
    StartResult result;
    result.process = RunProgram(reports, CRASH_DRIVER, args, options);
    result.report = ReadReport(reportPath);
    return result;
  }

  /// Where the broken thing that stood at `path` is now: its own place or set aside beside it.
  static std::vector<fs::path> KeptCopies(const fs::path& path) {
    std::vector<fs::path> found;
    for (const std::string& name : EntriesStartingWith(path.parent_path(), path.filename().string())) {
      if (name == path.filename().string() || name.find(".corrupt-") != std::string::npos) {
        found.push_back(path.parent_path() / name);
      }
    }
    return found;
  }

  Scratch scratch_{"start"};
  int starts_ = 0;
};

struct BrokenFile {
  const char* name;
  std::string_view file;
  /// Puts the broken thing at `at`; `good` is the good save.
  std::function<void(const fs::path& at, const GoodSave& good)> make;
};

void Oversized(const fs::path& at) {
  WriteText(at, "");
  fs::resize_file(at, 4u * 1024u * 1024u + 1u);  // one byte over a save file's limit
}

TEST_F(HostileStart, OneBrokenFileIsNamedKeptAsideAndTheGameStillStarts) {
  const BrokenFile cases[] = {
      {"level file: folder in its place", kLevelFile,
       [](const fs::path& at, const GoodSave&) {
         fs::remove(at);
         fs::create_directory(at);
         WriteText(at / "keep", "x");
       }},
      {"level file: empty", kLevelFile, [](const fs::path& at, const GoodSave&) { WriteText(at, ""); }},
      {"level file: truncated", kLevelFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, g.level.substr(0, g.level.size() / 2)); }},
      {"level file: random bytes", kLevelFile,
       [](const fs::path& at, const GoodSave&) { WriteText(at, RandomBytes(700, 3)); }},
      {"level file: huge string length", kLevelFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, HugeStringLength(g.level)); }},
      {"level file: huge array length", kLevelFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, HugeArrayLength(g.level)); }},
      {"level file: undefined reference", kLevelFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, UndefinedReference(g.level)); }},
      {"level file: reference cycle", kLevelFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, ReferenceCycle(g.level)); }},
      {"level file: oversized", kLevelFile, [](const fs::path& at, const GoodSave&) { Oversized(at); }},
      {"level file: root of the wrong kind", kLevelFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, g.weapons); }},
      {"weapon file: root of the wrong kind", kWeaponFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, g.level); }},
      {"weapon file: random bytes", kWeaponFile,
       [](const fs::path& at, const GoodSave&) { WriteText(at, RandomBytes(900, 4)); }},
      {"profile: cut inside its last message", kProfileFile,
       [](const fs::path& at, const GoodSave& g) { WriteText(at, g.profile.substr(0, g.profile.size() - 10)); }},
      {"preferences: garbled", kPreferenceFile,
       [](const fs::path& at, const GoodSave&) { WriteText(at, "Section=1\n\x01\x02garbage without equals\n=\n"); }},
      {"journal: garbled", kJournalFile,
       [](const fs::path& at, const GoodSave&) { WriteText(at, RandomBytes(300, 9)); }},
  };
  const GoodSave& good = GoodSave::Get();
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    good.CopyTo(data);
    const fs::path broken = data / c.file;
    c.make(broken, good);
    const std::optional<std::string> brokenBytes = Fingerprint(broken);
    const bool brokenIsFolder = fs::is_directory(broken);

    const StartResult start = Start(data);
    EXPECT_EQ(start.process.signal, 0) << start.Log();
    EXPECT_EQ(start.process.exitCode, 0) << start.Log();
    EXPECT_TRUE(start.ReachedMenu()) << start.Log();
    EXPECT_TRUE(start.Logged(c.file)) << "no message names " << c.file << ":\n" << start.Log();

    // The broken bytes are still there for a person to recover, in their place or set aside.
    bool kept = false;
    for (const fs::path& copy : KeptCopies(broken)) {
      kept = kept || (brokenIsFolder ? fs::exists(copy / "keep") : Fingerprint(copy) == brokenBytes);
    }
    EXPECT_TRUE(kept) << "the broken " << c.file << " is gone";

    // The good files keep their progress: the start shows their coins, and the quit wrote the
    // same stores back.
    if (c.file != kProfileFile) {
      EXPECT_EQ(start.MenuCoins(), good.coins) << start.Log();
      EXPECT_EQ(ReadText(data / kProfileFile), good.profile);
    }
    if (c.file != kWeaponFile) {
      EXPECT_EQ(ReadText(data / kWeaponFile), good.weapons);
    }
    if (c.file != kLevelFile) {
      EXPECT_EQ(ReadText(data / kLevelFile), good.level);
    }
    // Every save file the quit left decodes.
    for (const std::string& name : kSaveFiles) EXPECT_NO_THROW(DecodeAll(ReadText(data / name))) << name;
  }
}

// A missing file is the normal first start of that store, not a fault: nothing to report, and
// the other stores keep their progress.
TEST_F(HostileStart, AMissingSaveFileStartsThatStoreAFreshWithoutComplaint) {
  const GoodSave& good = GoodSave::Get();
  const fs::path data = scratch_ / "data";
  good.CopyTo(data);
  fs::remove(data / kWeaponFile);
  const StartResult start = Start(data);
  EXPECT_EQ(start.process.exitCode, 0) << start.Log();
  EXPECT_TRUE(start.ReachedMenu()) << start.Log();
  EXPECT_FALSE(start.Logged(kWeaponFile)) << start.Log();
  EXPECT_EQ(start.MenuCoins(), good.coins) << start.Log();
  EXPECT_EQ(ReadText(data / kProfileFile), good.profile);
  EXPECT_EQ(ReadText(data / kLevelFile), good.level);
  EXPECT_NO_THROW(DecodeAll(ReadText(data / kWeaponFile)));
}

TEST_F(HostileStart, ADataFolderThatIsAFileStopsTheStartNamingIt) {
  const fs::path notAFolder = scratch_ / "data";
  WriteText(notAFolder, "my notes");
  const StartResult start = Start(notAFolder);
  EXPECT_EQ(start.process.signal, 0) << start.Log();
  EXPECT_EQ(start.process.exitCode, 3) << start.Log();
  EXPECT_NE(start.process.err.find(notAFolder.string()), std::string::npos) << start.Log();
  EXPECT_EQ(ReadText(notAFolder), "my notes");

  // The command says the same and fails.
  const ProcessResult autoplay =
      RunProgram(scratch_.path(), FIELDOPS_EXE, {"autoplay", "--data-dir", notAFolder.string(), "--missions", "1"});
  EXPECT_EQ(autoplay.signal, 0) << autoplay.Describe();
  EXPECT_NE(autoplay.exitCode, 0) << autoplay.Describe();
  EXPECT_NE(autoplay.err.find(notAFolder.string()), std::string::npos) << autoplay.Describe();
  EXPECT_EQ(ReadText(notAFolder), "my notes");
}

// The data assets are files too: a designer's slip in one of them stops the start with the file
// and the field named, before anything of the save is touched.
TEST_F(HostileStart, ABrokenDataAssetStopsTheStartNamingFileAndField) {
  struct Asset {
    const char* name;
    const char* file;
    std::function<std::string(const std::string&)> breakIt;
    const char* field;
  };
  const Asset cases[] = {
      {"invalid JSON", "weapons.json", [](const std::string& json) { return json.substr(0, json.size() / 2); }, ""},
      {"ill-typed value", "levels.json",
       [](const std::string& json) {
         nlohmann::json doc = nlohmann::json::parse(json);
         doc["killTargets"][0] = "two";
         return doc.dump();
       },
       "killTargets[0]"},
      {"root of the wrong kind", "tips.json", [](const std::string&) { return std::string("[1, 2, 3]"); }, ""},
  };
  const GoodSave& good = GoodSave::Get();
  for (const Asset& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path assets = scratch_ / "assets";
    fs::remove_all(assets);
    fs::copy(FIELDOPS_CONTENT_DATA, assets, fs::copy_options::recursive);
    WriteText(assets / c.file, c.breakIt(ReadText(assets / c.file)));
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    good.CopyTo(data);

    const StartResult start = Start(data, {"--content-dir", assets.string()});
    EXPECT_EQ(start.process.signal, 0) << start.Log();
    EXPECT_EQ(start.process.exitCode, 3) << start.Log();
    EXPECT_NE(start.process.err.find(c.file), std::string::npos) << start.Log();
    EXPECT_NE(start.process.err.find(c.field), std::string::npos) << start.Log();
    EXPECT_EQ(ReadText(data / kLevelFile), good.level);
    EXPECT_EQ(ReadText(data / kProfileFile), good.profile);
    EXPECT_EQ(ReadText(data / kWeaponFile), good.weapons);
    EXPECT_EQ(ReadText(data / kPreferenceFile), good.prefs);
  }
}

/// The save's files of a folder, sorted. The analytics and notification logs are left out: they
/// are appended to, not saved, and may appear where the game can write.
std::vector<std::string> SaveEntries(const fs::path& folder) {
  std::vector<std::string> names = EntriesStartingWith(folder, "");
  std::erase_if(names, [](const std::string& n) { return n.ends_with(".jsonl"); });
  std::sort(names.begin(), names.end());
  return names;
}

/// The checks shared by both ways of making a folder that cannot be written: the game starts
/// from the save it finds, says which writes failed, and the save is exactly as it was.
void ExpectPlayedOnAndChangedNothing(const StartResult& start, const fs::path& data, const GoodSave& good) {
  EXPECT_EQ(start.process.signal, 0) << start.Log();
  EXPECT_EQ(start.process.exitCode, 0) << start.Log();
  EXPECT_TRUE(start.ReachedMenu()) << start.Log();
  EXPECT_EQ(start.MenuCoins(), good.coins) << start.Log();
  // The preferences are saved behind the journal with the three files: its failure names them all.
  EXPECT_TRUE(start.Logged(kJournalFile)) << start.Log();
  EXPECT_EQ(ReadText(data / kLevelFile), good.level);
  EXPECT_EQ(ReadText(data / kProfileFile), good.profile);
  EXPECT_EQ(ReadText(data / kWeaponFile), good.weapons);
  EXPECT_EQ(ReadText(data / kPreferenceFile), good.prefs);
  const std::vector<std::string> expected = {std::string(kProfileFile), std::string(kLevelFile),
                                             std::string(kWeaponFile), std::string(kPreferenceFile)};
  std::vector<std::string> sortedExpected = expected;
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(SaveEntries(data), sortedExpected) << "files appeared or vanished";
}

TEST_F(HostileStart, AFolderNobodyMayWriteKeepsItsSaveAndTheGamePlaysOn) {
  if (const auto why = CannotRunAsNobody(scratch_.path(), CRASH_DRIVER, {"--no-such-flag"}, 2, "--no-such-flag")) {
    GTEST_SKIP() << *why;
  }
  if (const auto why = CannotRunAsNobody(scratch_.path(), FIELDOPS_EXE, {"save", "decode", "/nonexistent"}, 1,
                                         "/nonexistent")) {
    GTEST_SKIP() << *why;
  }
  const GoodSave& good = GoodSave::Get();
  const fs::path data = scratch_ / "locked";
  good.CopyTo(data);
  // Owned by root, writable by root only: "nobody" may read the save but not replace it.
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const std::string& name : EntriesStartingWith(data, "")) {
    fs::permissions(data / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
  }
  const StartResult start = Start(data, {"--stop-at-menu", "300", "--save-on-change"}, /*asNobody=*/true);
  ExpectPlayedOnAndChangedNothing(start, data, good);
  EXPECT_NE(start.Log().find("Permission denied"), std::string::npos) << start.Log();

  // The command, as nobody too: it names what it could not write and leaves the folder alone.
  RunOptions asNobody;
  asNobody.asNobody = true;
  const fs::path out = scratch_ / "reports";
  const ProcessResult autoplay =
      RunProgram(out, FIELDOPS_EXE, {"autoplay", "--data-dir", data.string(), "--missions", "1"}, asNobody);
  EXPECT_EQ(autoplay.signal, 0) << autoplay.Describe();
  EXPECT_NE(autoplay.err.find(std::string(kJournalFile)), std::string::npos) << autoplay.Describe();
  EXPECT_NE(autoplay.err.find("Permission denied"), std::string::npos) << autoplay.Describe();
  // Every save of the run was lost: the run says so and does not claim success.
  EXPECT_EQ(autoplay.exitCode, 1) << autoplay.Describe();
  EXPECT_NE(autoplay.err.find("saves failed; progress is not kept"), std::string::npos) << autoplay.Describe();
  EXPECT_EQ(ReadText(data / kProfileFile), good.profile);
  EXPECT_EQ(ReadText(data / kLevelFile), good.level);
  EXPECT_EQ(ReadText(data / kWeaponFile), good.weapons);
  EXPECT_EQ(SaveEntries(data).size(), 4u);
}

TEST_F(HostileStart, EveryFailingWriteStepKeepsTheSaveAndTheGamePlaysOn) {
  const GoodSave& good = GoodSave::Get();
  for (const char* step : {"create", "write", "flush", "rename"}) {
    SCOPED_TRACE(step);
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    good.CopyTo(data);
    const StartResult start = Start(data, {"--fault", step, "--stop-at-menu", "300", "--save-on-change"});
    ExpectPlayedOnAndChangedNothing(start, data, good);
  }
}

}  // namespace
}  // namespace fieldops::proof

// `fieldops save` run as the player or an integrator runs it: the built executable, real files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include <nlohmann/json.hpp>


namespace fieldops {
namespace {

namespace fs = std::filesystem;

// Drives `save decode`, `save encode` and `save show` through child processes and judges each run
// by its exit code, its two output streams and the files it leaves behind. The tests share a
// scratch folder per test: they put input files there, call Run, and compare the outcome with the
// fixture folder, where a binary save `X` sits beside its expected document `X.json`. Decode and
// encode are also chained, so the document printed by one is the input of the other. Refused input
// is expected to end with exit code 1 and an error that names the path at fault.
const fs::path kFixtures = fs::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files";

// Binary mode keeps every byte as stored, which the byte comparisons of save files rely on. A file
// that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held before. The folder must already exist, and the stream closes on
// return, so a program started afterwards sees the whole content.
void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

using Result = testing::ProcessResult;

class SaveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name keeps the
    // tests within one process apart.
    dir_ = fs::temp_directory_path() /
           ("fieldops-save-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that died before TearDown may have left a folder of this
    // name. Its files would otherwise show up in the folder scans and in `save show`.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs fieldops with `args`; `env` entries are added to the environment (or replace it).
  Result Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    testing::RunOptions options;
    options.env = env;
    return testing::RunProgram(dir_, FIELDOPS_EXE, args, options);
  }

  fs::path dir_;
};

// Lists the binary fixtures by way of their JSON partners: `levels_empty.bin.json` would give
// `levels_empty.bin`, the last 5 characters being `.json`. A binary without a partner is not
// returned, and the order is whatever the directory gives.
std::vector<std::string> Fixtures() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".json")) names.push_back(name.substr(0, name.size() - 5));
  }
  return names;
}

// Counts newline characters, not pieces of text. A message without its final newline counts as 0,
// so expecting 1 also demands that the line is ended.
std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(SaveCommandTest, DecodePrintsTheFixtureJsonPlusListsAndEncodeGivesTheBytesBack) {
  for (const std::string& name : Fixtures()) {
    SCOPED_TRACE(name);
    const Result decoded = Run({"save", "decode", (kFixtures / name).string()});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    // The fixture may end in line breaks. They are trimmed below so that the last character left
    // is the closing brace, which the comparison then takes off.
    std::string expected = ReadText(kFixtures / (name + ".json"));
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
    // Decode prints the fixture's object with one more member, so the closing brace is swapped for
    // `,"lists":[` and the result must be how the output starts. rfind with position 0 looks only
    // at the start, which makes it a prefix test. What stands inside `lists` is covered by the
    // encode step instead.
    ASSERT_EQ(decoded.out.rfind(expected.substr(0, expected.size() - 1) + ",\"lists\":[", 0), 0u) << decoded.out;

    const fs::path document = dir_ / "doc.json";
    const fs::path out = dir_ / "out.file";
    WriteText(document, decoded.out);
    // The input is the decoded text with its `lists`, not the fixture JSON. Capacity and version
    // travel in there, and without them the bytes could not be expected to match.
    const Result encoded = Run({"save", "encode", document.string(), out.string()});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    if (name == "levels_extra_and_missing_member.bin") {
      // Written by an older layout: the same records, in today's layout.
      EXPECT_EQ(Run({"save", "decode", out.string()}).out, decoded.out);
    } else {
      EXPECT_EQ(ReadText(out), ReadText(kFixtures / name));
    }
  }
}

// The document leaves `lists` out, so the empty level list has size 0 and must be written with
// capacity 0. The comparison is byte for byte with a fixture holding the same empty list.
TEST_F(SaveCommandTest, EncodeWithoutListsWritesCapacityEqualToSize) {
  const fs::path document = dir_ / "doc.json";
  WriteText(document, R"({"messages":["levels"],"values":[[]]})");
  ASSERT_EQ(Run({"save", "encode", document.string(), (dir_ / "out").string()}).exitCode, 0);
  EXPECT_EQ(ReadText(dir_ / "out"), ReadText(kFixtures / "levels_empty.bin"));
}

// Each row makes its own bad file in the scratch folder and gives text the error must contain. The
// rows run from paths that are no readable file, through empty and cut data, to a good file with
// bytes left over.
TEST_F(SaveCommandTest, BadSaveFilesFailWithOneLineNamingFileAndOffset) {
  const std::string weapons = ReadText(kFixtures / "WeaponDetailsFile.file");
  // The seed is fixed and the standard defines this generator's sequence, so the 300 bytes of
  // noise are the same in every run. That is what allows a definite offset to be expected for
  // them.
  std::mt19937 random(7);
  std::string noise(300, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  struct Case {
    const char* name;
    // A std::function rather than a plain function pointer, because some rows capture `weapons` or
    // `noise` while others capture nothing.
    std::function<fs::path(const fs::path&)> make;
    const char* reason;
  };
  // Reasons are matched as substrings, so "at offset 6" accepts any offset whose digits begin with
  // 6. The offsets of the truncated and trailing rows belong to the weapon fixture's content:
  // replacing that fixture can mean changing 6 and 1293 here.
  const Case cases[] = {
      {"missing", [](const fs::path& d) { return d / "absent.file"; }, "cannot open: No such file or directory"},
      {"folder", [](const fs::path& d) { fs::create_directory(d / "folder.file"); return d / "folder.file"; },
       "is a folder, not a file"},
      {"pipe", [](const fs::path& d) { ::mkfifo((d / "pipe.file").c_str(), 0644); return d / "pipe.file"; },
       "is not a regular file"},
      {"empty", [](const fs::path& d) { WriteText(d / "empty.file", ""); return d / "empty.file"; },
       "end of data where a message should start at offset 0"},
      {"truncated", [&](const fs::path& d) { WriteText(d / "cut.file", weapons.substr(0, 700)); return d / "cut.file"; },
       "at offset 6"},
      {"random", [&](const fs::path& d) { WriteText(d / "noise.file", noise); return d / "noise.file"; }, "at offset 0"},
      {"trailing bytes", [&](const fs::path& d) { WriteText(d / "tail.file", weapons + "xyz"); return d / "tail.file"; },
       "at offset 1293"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = c.make(dir_);
    // Nothing ever writes to the pipe of the "pipe" row. A decode that opened it with an ordinary
    // blocking open would wait here for a writer and the test would hang instead of failing.
    const Result result = Run({"save", "decode", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    // Output must stay empty even for the trailing bytes row, where a whole weapon message comes
    // before the fault. A caller reading the output therefore never gets half a document.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
    EXPECT_EQ(result.err.rfind("fieldops: " + file.string() + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
  }
}

// Encode is pointed at an existing good file while its document is bad at one stage or another:
// the JSON syntax, the outer object, the type of a value, or the list details. In the last row
// capacity -2 is below the list's 0 records.
TEST_F(SaveCommandTest, BadDocumentsFailAndLeaveTheOldFileWhole) {
  const fs::path out = dir_ / "GlobalDataFile.file";
  const std::string old = ReadText(kFixtures / "GlobalDataFile.file");
  struct Case {
    const char* name;
    std::string document;
    const char* reason;
  };
  const Case cases[] = {
      {"invalid JSON", R"({"messages":["int"],"values":[1)", "invalid JSON at offset"},
      {"not a document", "42", "expected an object"},
      {"ill-typed value", R"({"messages":["int"],"values":[true]})", "values[0]: expected an Int32"},
      {"wrong shape", R"({"messages":["levels"],"values":[{}]})", "values[0]: expected an array"},
      {"capacity too small", R"({"messages":["levels"],"values":[[]],"lists":[{"capacity":-2,"version":0}]})",
       "lists[0].capacity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restored for each row, so that a row which damaged the file could not make the following
    // ones fail as well.
    WriteText(out, old);
    const fs::path document = dir_ / "doc.json";
    WriteText(document, c.document);
    const Result result = Run({"save", "encode", document.string(), out.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
    // The path in the error is the document's, not the output's, because the fault lies in what
    // was read.
    EXPECT_EQ(result.err.rfind("fieldops: " + document.string() + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    // Compares the whole content, so neither an emptied nor a partly written file passes. The
    // output may change only once the document has been accepted.
    EXPECT_EQ(ReadText(out), old);
  }
  const Result missing = Run({"save", "encode", (dir_ / "nothing.json").string(), out.string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("nothing.json: cannot open"), std::string::npos) << missing.err;
}

// Covers two outputs that fail for different reasons, a folder standing at the path and a parent
// folder that does not exist. The document itself is valid, so the error has to name the output.
TEST_F(SaveCommandTest, AnOutputThatCannotBeWrittenFailsNamingItAndLeavesNoTemporaryFile) {
  const fs::path document = dir_ / "doc.json";
  WriteText(document, R"({"messages":["int"],"values":[5]})");
  fs::create_directory(dir_ / "taken");
  // Makes the folder non-empty, so that an encode which cleared the folder to put its file there
  // would be noticed by the check of `keep` below.
  WriteText(dir_ / "taken" / "keep", "x");
  for (const fs::path& out : {dir_ / "taken", dir_ / "no-such-folder" / "out.file"}) {
    SCOPED_TRACE(out.string());
    const Result result = Run({"save", "encode", document.string(), out.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("fieldops: " + out.string() + ": ", 0), 0u) << result.err;
  }
  EXPECT_EQ(ReadText(dir_ / "taken" / "keep"), "x");
  // Looks at the scratch folder itself and not below it. That is where a temporary file made
  // beside `taken` would lie, and the other output has no parent folder to hold one.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(SaveCommandTest, ShowPrintsTheThreeFilesOfTheDataFolder) {
  for (const char* name : {"GlobalDataFile.file", "LevelDetailsFile.file", "WeaponDetailsFile.file"}) {
    fs::copy_file(kFixtures / name, dir_ / name);
  }
  const Result result = Run({"save", "show", "--data-dir", dir_.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto shown = nlohmann::json::parse(result.out);
  // The top level has one entry for each file, keyed by file name. A fourth entry would fail here,
  // while a missing one would also make the `at` below throw.
  ASSERT_EQ(shown.size(), 3u);
  // Each message under what it means to the game, in the file's order.
  const std::pair<const char*, std::vector<const char*>> files[] = {
      {"GlobalDataFile.file", {"settings", "coins", "grenades", "selectedSection"}},
      {"LevelDetailsFile.file", {"levels"}},
      {"WeaponDetailsFile.file", {"weapons"}},
  };
  for (const auto& [name, meanings] : files) {
    SCOPED_TRACE(name);
    const auto expected = nlohmann::json::parse(ReadText(kFixtures / (std::string(name) + ".json")));
    const auto& entry = shown.at(name);
    // Equal sizes rule out extra members such as an error note, and they keep the index below
    // within the expected names.
    ASSERT_EQ(entry.size(), meanings.size()) << entry;
    // Ties names to positions: in the profile, `coins` must equal values[1] and `selectedSection`
    // values[3]. Two integers shown under each other's names would fail whenever their values
    // differ.
    for (std::size_t i = 0; i < meanings.size(); ++i) EXPECT_EQ(entry.at(meanings[i]), expected["values"][i]);
  }
}

TEST_F(SaveCommandTest, ShowMarksMissingAndBrokenFilesAndFailsOnlyForBrokenOnes) {
  // No profile; a level file cut short; a weapon file holding a level list.
  const std::string levels = ReadText(kFixtures / "LevelDetailsFile.file");
  WriteText(dir_ / "LevelDetailsFile.file", levels.substr(0, 300));
  // A complete level file under the weapon file's name. Its bytes decode, so the refusal has to
  // come from checking the kind of message, not from damaged data.
  WriteText(dir_ / "WeaponDetailsFile.file", levels);
  const Result result = Run({"save", "show", "--data-dir", dir_.string()});
  EXPECT_EQ(result.exitCode, 1);
  const auto shown = nlohmann::json::parse(result.out);
  EXPECT_EQ(shown["GlobalDataFile.file"], nlohmann::json::parse(R"({"missing":true})"));
  // Cut data is reported where it ends, at byte 300, while the wrong kind of message is reported
  // where that message starts, at byte 0.
  EXPECT_EQ(shown["LevelDetailsFile.file"]["offset"], 300);
  EXPECT_EQ(shown["WeaponDetailsFile.file"]["offset"], 0);
  EXPECT_EQ(shown["WeaponDetailsFile.file"]["error"], "message 1 is levels, expected weapons; a weapon file holds 1 (weapons)");
  // One line for each of the two broken files. The absent profile is marked in the output but adds
  // no error line.
  EXPECT_EQ(Lines(result.err), 2u) << result.err;
  EXPECT_NE(result.err.find((dir_ / "LevelDetailsFile.file").string() + ": truncated"), std::string::npos) << result.err;

  // Nothing at all is a fresh start, not an error.
  fs::remove(dir_ / "LevelDetailsFile.file");
  fs::remove(dir_ / "WeaponDetailsFile.file");
  EXPECT_EQ(Run({"save", "show", "--data-dir", dir_.string()}).exitCode, 0);
}

TEST_F(SaveCommandTest, ShowFailsForAProfileEndingBeforeItsFourthMessage) {
  const std::string profile = ReadText(kFixtures / "GlobalDataFile.file");
  // Taking off 54 bytes removes exactly the fourth message. The three before it remain whole, so
  // the error is about the number of messages and not about truncation.
  WriteText(dir_ / "GlobalDataFile.file", profile.substr(0, profile.size() - 54));
  const Result result = Run({"save", "show", "--data-dir", dir_.string()});
  EXPECT_EQ(result.exitCode, 1);
  const auto shown = nlohmann::json::parse(result.out);
  EXPECT_EQ(shown["GlobalDataFile.file"]["error"], "ends after 3 messages; a profile file holds 4 (settings, int, int, int)");
  // The offset is the new end of the file, where the fourth message should have begun.
  EXPECT_EQ(shown["GlobalDataFile.file"]["offset"], profile.size() - 54);
}

// A mistyped folder is not a fresh start: it is named, and nothing is printed as its save.
TEST_F(SaveCommandTest, ShowNamesAFolderThatIsNotThere) {
  WriteText(dir_ / "a-file", "x");
  struct Case {
    fs::path folder;
    const char* said;
  };
  for (const Case& c : {Case{dir_ / "typo", "does not exist"}, Case{dir_ / "a-file", "is not a folder"}}) {
    const Result result = Run({"save", "show", "--data-dir", c.folder.string()});
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    // For an existing but empty folder `show` prints entries marked missing. Here it must print
    // nothing, so that a script cannot take a wrong path for a player without a save.
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_NE(result.err.find("the data folder " + c.folder.string() + " " + c.said), std::string::npos) << result.err;
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "typo")) << "showing made the folder";
}

TEST_F(SaveCommandTest, ShowDefaultsToTheUsersDataFolder) {
  fs::create_directories(dir_ / "xdg" / "fieldops");
  fs::copy_file(kFixtures / "GlobalDataFile.file", dir_ / "xdg" / "fieldops" / "GlobalDataFile.file");
  // Only the base folder is passed; the program has to add `fieldops` itself to find the copied
  // profile. Finding `coins` proves that it read that file.
  const Result xdg = Run({"save", "show"}, {"XDG_DATA_HOME=" + (dir_ / "xdg").string()});
  ASSERT_EQ(xdg.exitCode, 0) << xdg.err;
  EXPECT_TRUE(nlohmann::json::parse(xdg.out)["GlobalDataFile.file"].contains("coins"));

  // The folder is created but left empty. A data folder that is not there is an error, so exit
  // code 0 with the profile marked missing shows that the path under HOME was the one looked at.
  // Pointing HOME into the scratch folder also keeps the player's real save out of the test.
  fs::create_directories(dir_ / "home" / ".local" / "share" / "fieldops");
  const Result home = Run({"save", "show"}, {"XDG_DATA_HOME=", "HOME=" + (dir_ / "home").string()});
  ASSERT_EQ(home.exitCode, 0) << home.err;
  EXPECT_EQ(nlohmann::json::parse(home.out)["GlobalDataFile.file"], nlohmann::json::parse(R"({"missing":true})"));
}

}  // namespace
}  // namespace fieldops

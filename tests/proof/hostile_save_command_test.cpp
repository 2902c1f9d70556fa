// `fieldops save decode`, `encode` and `show` against hostile files: the built executable, real
// files. The plain faults (a missing file, a folder, a pipe, an empty, cut or noisy file, bad
// JSON, an output in a folder's place) are the save tool's own tests; these are the files built
// to make a reader allocate, chase references or write where it may not.

#include <algorithm>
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

// Both the source of the good files and the yardstick for the checks; the cases copy or read from
// here and write only under their own scratch folder.
const fs::path kFixtures = fs::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files";

// Counts line ends, not lines: a message without its final newline counts 0, so a check for 1
// demands one finished line and nothing after it that ends another.
std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

/// One hostile level file: how it is made from the good one, and a part of the reason the tool
/// must give.
struct HostileFile {
  // Shown by SCOPED_TRACE when a check in the loop fails; it has no part in judging the case.
  const char* name;
  // Leaves the case's file, or a folder, at `at`. A case that needs no good level file ignores the
  // second argument.
  std::function<void(const fs::path& at, const std::string& good)> make;
  // Looked for as a substring of stderr, so rewording the tool's message breaks the case that
  // expects it.
  const char* reason;
};

void Put(const fs::path& at, const std::string& bytes) { WriteText(at, bytes); }

// A sparse file just over the tool's 64 MiB limit: refused before a byte is read.
void Oversized(const fs::path& at) {
  // resize_file works only on a file that exists, so an empty one is written first; growing it to
  // 67108865 bytes, one past the limit, needs no data written.
  WriteText(at, "");
  fs::resize_file(at, 64u * 1024u * 1024u + 1u);
}

// Each entry breaks a different step of reading. The huge string puts the length bytes FF FF FF FF
// 07, seven bits each, which make 2147483647. The huge array keeps its real entries, so the reader
// meets the end of the message while still owed elements. The undefined reference names an id
// without a record, and the cycle names an id that exists but is the array's own, so it is refused
// for its kind.
const std::vector<HostileFile>& HostileLevelFiles() {
  static const std::vector<HostileFile> files = {
      {"huge string length", [](const fs::path& at, const std::string& good) { Put(at, HugeStringLength(good)); },
       "2147483647 bytes declared"},
      {"huge array length", [](const fs::path& at, const std::string& good) { Put(at, HugeArrayLength(good)); },
       "MessageEnd inside an object"},
      {"undefined reference", [](const fs::path& at, const std::string& good) { Put(at, UndefinedReference(good)); },
       "undefined object id"},
      {"reference cycle", [](const fs::path& at, const std::string& good) { Put(at, ReferenceCycle(good)); },
       "which is an array, not LevelDetails"},
      {"oversized", [](const fs::path& at, const std::string&) { Oversized(at); }, "larger than"},
  };
  return files;
}

// GoogleTest builds a new fixture for each test, so every test has its own scratch folder and
// reads the good level file afresh; cases within one test share both and must clear up between
// themselves.
class HostileSaveCommand : public ::testing::Test {
 protected:
  ProcessResult Fieldops(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return RunProgram(scratch_.path(), FIELDOPS_EXE, args, options);
  }

  Scratch scratch_{"save"};
  const std::string goodLevels_ = ReadText(kFixtures / kLevelFile);
};

// Runs the tool once per file and expects an orderly refusal: no death by signal, exit code 1,
// nothing on stdout, one line on stderr.
TEST_F(HostileSaveCommand, DecodeRefusesEachHostileFileInOneLineNamingIt) {
  for (const HostileFile& c : HostileLevelFiles()) {
    SCOPED_TRACE(c.name);
    const fs::path file = scratch_ / "hostile.file";
    c.make(file, goodLevels_);
    // Taken before the run and compared after it, to show that a refused file is left as it was.
    const std::optional<std::string> before = Fingerprint(file);
    const ProcessResult result = Fieldops({"save", "decode", file.string()});
    EXPECT_EQ(result.signal, 0) << result.Describe();
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
    // rfind with position 0 matches only at the start, so the line must begin with the program's
    // name and the file's path.
    EXPECT_EQ(result.err.rfind("fieldops: " + file.string() + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_EQ(Fingerprint(file), before);
  }
}

// `show` reads a data folder the way the game does: one bad file is reported as an error entry
// naming its fault, the good ones are shown whole, and nothing in the folder changes.
TEST_F(HostileSaveCommand, ShowReportsTheBadFileShowsTheGoodOnesAndChangesNothing) {
  // A copy, because the shared table is const and the cases added below suit only this test.
  std::vector<HostileFile> cases = HostileLevelFiles();
  cases.push_back({"folder in its place",
                   [](const fs::path& at, const std::string&) {
                     fs::create_directory(at);
                     WriteText(at / "keep", "x");
                   },
                   "folder"});
  cases.push_back({"empty", [](const fs::path& at, const std::string&) { Put(at, ""); }, "offset 0"});
  // The seed fixes the 500 bytes, so the fault is at offset 0 on every run; other bytes could fail
  // further in.
  cases.push_back({"random bytes", [](const fs::path& at, const std::string&) { Put(at, RandomBytes(500, 11)); },
                   "offset 0"});
  // A well-formed file under the wrong name: its records decode, and only the kind of its root
  // gives it away.
  cases.push_back({"root of the wrong kind",
                   [](const fs::path& at, const std::string&) { Put(at, ReadText(kFixtures / kWeaponFile)); },
                   "message 1 is weapons, expected levels"});
  for (const HostileFile& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = scratch_ / "data";
    // The case with a folder in the level file's place would otherwise block the next case from
    // writing a file there.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(kFixtures / kProfileFile, folder / kProfileFile);
    fs::copy_file(kFixtures / kWeaponFile, folder / kWeaponFile);
    c.make(folder / kLevelFile, goodLevels_);
    const std::optional<std::string> before = Fingerprint(folder / kLevelFile);

    const ProcessResult result = Fieldops({"save", "show", "--data-dir", folder.string()});
    EXPECT_EQ(result.signal, 0) << result.Describe();
    // One bad file is enough for exit code 1, even though stdout still carries a whole JSON object
    // with the good files in it.
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
    EXPECT_EQ(result.err.rfind("fieldops: " + (folder / kLevelFile).string() + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    // With exceptions off, bad JSON gives a discarded value, which is not an object; the assertion
    // then prints the output and ends the test before any key is looked up.
    const auto shown = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(shown.is_object()) << result.out;
    EXPECT_TRUE(shown[std::string(kLevelFile)].contains("error")) << result.out;
    EXPECT_TRUE(shown[std::string(kProfileFile)].contains("coins")) << result.out;
    EXPECT_TRUE(shown[std::string(kWeaponFile)].contains("weapons")) << result.out;

    EXPECT_EQ(Fingerprint(folder / kLevelFile), before);
    EXPECT_EQ(ReadText(folder / kProfileFile), ReadText(kFixtures / kProfileFile));
    EXPECT_EQ(ReadText(folder / kWeaponFile), ReadText(kFixtures / kWeaponFile));
    // The three save files and nothing else: a temporary or lock file left by `show` would make it
    // four.
    EXPECT_EQ(EntriesStartingWith(folder, "").size(), 3u);
  }
}

TEST_F(HostileSaveCommand, ShowOfADataFolderThatIsAFileFailsNamingIt) {
  const fs::path notAFolder = scratch_ / "data";
  WriteText(notAFolder, "not a folder");
  const ProcessResult result = Fieldops({"save", "show", "--data-dir", notAFolder.string()});
  EXPECT_EQ(result.signal, 0) << result.Describe();
  EXPECT_NE(result.exitCode, 0) << result.Describe();
  EXPECT_NE(result.err.find(notAFolder.string()), std::string::npos) << result.err;
  EXPECT_EQ(ReadText(notAFolder), "not a folder");
}

// Each case pairs a bad document with a good output file; the tool must blame the document, not
// the output, and leave the output byte for byte as it was.
TEST_F(HostileSaveCommand, EncodeRefusesHostileDocumentsAndKeepsTheOldFile) {
  const std::string good = ReadText(kFixtures / kLevelFile);
  struct Document {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  // The last case is valid JSON, so it passes the parser and must be refused for its content, with
  // the position of the bad entry in the message.
  const Document cases[] = {
      {"empty", [](const fs::path& at) { Put(at, ""); }, "invalid JSON"},
      {"random bytes", [](const fs::path& at) { Put(at, RandomBytes(300, 5)); }, "invalid JSON"},
      {"folder in its place",
       [](const fs::path& at) {
         fs::create_directory(at);
         WriteText(at / "keep", "x");
       },
       "folder"},
      {"oversized", [](const fs::path& at) { Oversized(at); }, "larger than"},
      {"unknown message kind", [](const fs::path& at) { Put(at, R"({"messages":["bogus"],"values":[1]})"); },
       "messages[0]"},
  };
  for (const Document& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path document = scratch_ / "doc.json";
    // remove_all takes a file, a folder or nothing at all, so the folder case does not stand in
    // the way of the next document.
    fs::remove_all(document);
    c.make(document);
    const fs::path out = scratch_ / kLevelFile;
    // Written again for every case, so damage done in one cannot show up as a failure of the next.
    WriteText(out, good);
    const ProcessResult result = Fieldops({"save", "encode", document.string(), out.string()});
    EXPECT_EQ(result.signal, 0) << result.Describe();
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    EXPECT_EQ(Lines(result.err), 1u) << result.err;
    EXPECT_EQ(result.err.rfind("fieldops: " + document.string() + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_EQ(ReadText(out), good);
  }
}

// Root ignores permissions, so the folder's permissions only hold for a program run as another
// user: the tool runs as "nobody" (setpriv) against a folder only root may write.
TEST_F(HostileSaveCommand, EncodeIntoAFolderItCannotWriteFailsNamingTheFileAndKeepsIt) {
  // Tries a run whose result is known beforehand, decoding a missing path with exit code 1 and
  // that path in the message; if it cannot be had as "nobody", the test is skipped with the
  // reason.
  if (const auto why = CannotRunAsNobody(scratch_.path(), FIELDOPS_EXE, {"save", "decode", "/nonexistent"}, 1,
                                         "/nonexistent")) {
    GTEST_SKIP() << *why;
  }
  const fs::path folder = scratch_ / "locked";
  fs::create_directories(folder);
  // Mode 0755: "nobody" may enter and list the folder but not create, rename or remove anything in
  // it.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const fs::path out = folder / kLevelFile;
  const std::string good = ReadText(kFixtures / kLevelFile);
  WriteText(out, good);
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const fs::path document = scratch_ / "doc.json";
  // A valid document with an empty level list, so the write is what fails; it also differs from
  // the good file, so a replaced output would be noticed.
  WriteText(document, R"({"messages":["levels"],"values":[[]]})");
  // Read permission for others lets "nobody" open the document; without it the run would fail on
  // its input and prove nothing about the output.
  fs::permissions(document, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  RunOptions asNobody;
  asNobody.asNobody = true;
  const ProcessResult result = Fieldops({"save", "encode", document.string(), out.string()}, asNobody);
  EXPECT_EQ(result.signal, 0) << result.Describe();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  EXPECT_EQ(Lines(result.err), 1u) << result.err;
  EXPECT_NE(result.err.find(out.string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Permission denied"), std::string::npos) << result.err;
  EXPECT_EQ(ReadText(out), good);
  // The old level file alone: no temporary file may stay beside it.
  EXPECT_EQ(EntriesStartingWith(folder, "").size(), 1u);
}

}  // namespace
}  // namespace fieldops::proof

/*
 * Drives the analytics recorder through real files in a temporary folder of its own for each test,
 * then reads them back and checks them line by line. The fixture points Storage at that folder
 * before a recorder is installed, so the default log path falls inside it, and a fixed clock makes
 * the written text predictable. The second suite skips the service and works on the line file
 * directly, for special files, rotation and number formatting. Tests read straight after
 * recording, with no flush call, because a line must be on disk when the call returns.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/storage/storage.h"
#include "kits/analytics/analytics_service.h"
#include "kits/analytics/json_lines_analytics.h"
#include "kits/analytics/json_lines_file.h"

namespace fieldops {
namespace {

// A final '\n' adds no empty line: "a\n" gives one entry and "a\nb" gives two, so the count alone
// cannot tell whether the last line was ended.
std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { Storage::SetPersistentDataPath(folder.path().string()); }

  JsonLinesAnalytics& Install() {
    JsonLinesAnalytics& analytics = JsonLinesAnalytics::Install();
    // A quarter is exact in binary, so three decimals print as ".250" with no rounding to allow
    // for.
    analytics.clock = [] { return 1767225600.25; };
    return analytics;
  }
  std::vector<std::string> FileLines() const {
    return Lines(folder.ReadText(std::string(JsonLinesAnalytics::kFileName)));
  }

  // Members are destroyed in reverse order: the engine goes first and the folder last, so the
  // directory is still there while the others shut down.
  testing::DataFolder folder;
  LogCapture log;
  Engine engine;
};

TEST_F(AnalyticsTest, AbsentUntilInstalled) {
  // Holds only if no recorder from an earlier test in the same process is still registered.
  EXPECT_EQ(AnalyticsService::Instance(), nullptr);
  JsonLinesAnalytics& analytics = Install();
  EXPECT_EQ(AnalyticsService::Instance(), &analytics);
  EXPECT_EQ(analytics.filePath(), folder.path() / "analytics.jsonl");
}

TEST_F(AnalyticsTest, EveryEventIsOneLineEvenWhenRepeated) {
  JsonLinesAnalytics& analytics = Install();
  for (const char* name : {"MM_Screen", "MS_Screen", "MS_Screen", "S_2L5_ED"}) {
    analytics.RecordDesignEvent(name);
  }
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 4u);
  // Comparing the raw text pins the key order and the trailing zero in the time, which a parsed
  // comparison would not notice.
  EXPECT_EQ(lines[0], R"({"time":1767225600.250,"name":"MM_Screen"})");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "MS_Screen");
  EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "S_2L5_ED");
  EXPECT_EQ(analytics.writtenEvents(), 4);
}

TEST_F(AnalyticsTest, NamesSurviveTheRoundTripWhateverTheyHold) {
  struct Case {
    std::string name;
    std::string readBack;
  };
  // The string with the embedded NUL needs its explicit length of 9, since a plain literal would
  // stop after "nul". Replacement works byte by byte: the two stray bytes after "bad" give two
  // U+FFFD, and the three-byte encoded surrogate gives three.
  const Case cases[] = {
      {"quote\"and\\backslash", "quote\"and\\backslash"},
      {"line\nbreak\ttab\r", "line\nbreak\ttab\r"},
      {std::string("nul\0bell\x07", 9), std::string("nul\0bell\x07", 9)},
      {"caf\xC3\xA9 \xF0\x9F\x8E\xAF", "caf\xC3\xA9 \xF0\x9F\x8E\xAF"},
      {"bad\xFF\xC3", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},     // invalid bytes become U+FFFD
      {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"", ""},
  };
  JsonLinesAnalytics& analytics = Install();
  for (const Case& c : cases) analytics.RecordDesignEvent(c.name);
  const std::vector<std::string> lines = FileLines();
  // Must stop the test on a mismatch, because the loop below uses the line index to read the case
  // table.
  ASSERT_EQ(lines.size(), std::size(cases)) << "a newline in a name must not split its line";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The parser throws on invalid UTF-8, so reaching the comparison also shows that the written
    // line is well formed.
    EXPECT_EQ(nlohmann::json::parse(lines[i])["name"].get<std::string>(), cases[i].readBack)
        << lines[i];
  }
}

// A crash in the middle of a write leaves a line without its end; the next event must not be
// glued to it.
TEST_F(AnalyticsTest, TornLastLineIsClosedBeforeAppending) {
  // Written before the recorder exists, so it meets a file it did not start. The fragment is kept
  // as it is: A, the torn line and B make three lines.
  folder.WriteText("analytics.jsonl", "{\"time\":1.000,\"name\":\"A\"}\n{\"time\":2.0");
  JsonLinesAnalytics& analytics = Install();
  analytics.RecordDesignEvent("B");
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "{\"time\":2.0");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "B");
}

TEST_F(AnalyticsTest, EachLineIsOnDiskAsSoonAsItIsRecorded) {
  JsonLinesAnalytics& analytics = Install();
  analytics.RecordDesignEvent("First");
  // The recorder is still alive here, so no destructor can have done the writing.
  EXPECT_EQ(FileLines().size(), 1u) << "flushed, not waiting in a buffer";
  analytics.RecordDesignEvent("Second");
  EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(AnalyticsTest, MissingDataFolderIsCreated) {
  // Neither level exists yet, and both have to be made by the time the event is written.
  Storage::SetPersistentDataPath((folder.path() / "first" / "start").string());
  JsonLinesAnalytics& analytics = Install();
  analytics.RecordDesignEvent("MM_Screen");
  EXPECT_EQ(analytics.writtenEvents(), 1);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "first" / "start" / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnceAndTheGameGoesOn) {
  // A file where the data folder should be: nothing can be created inside it.
  folder.WriteText("not-a-folder", "x");
  JsonLinesAnalytics& analytics = Install();
  analytics.SetFilePath(folder.path() / "not-a-folder" / "analytics.jsonl");
  analytics.RecordDesignEvent("A");
  analytics.RecordDesignEvent("B");
  EXPECT_EQ(analytics.failedEvents(), 2);
  EXPECT_EQ(analytics.writtenEvents(), 0);
  // Each lost event is counted, but the message is not repeated: two failures, one error.
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "not-a-folder"));

  analytics.SetFilePath(folder.path() / "analytics.jsonl");
  analytics.RecordDesignEvent("C");
  // One line, not three: A and B were dropped when they failed and are not replayed once the path
  // is good.
  EXPECT_EQ(FileLines().size(), 1u) << "recovers once the file can be written";
}

// Binary mode keeps the bytes as they are on disk, so lengths can be compared exactly. A file that
// cannot be opened reads as "".
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A device, a pipe, a folder or a link in the log's place: warned about once, then nothing is
// written and nothing waits (a pipe nobody reads would hang the game otherwise).
TEST(JsonLinesFileTest, AnythingButARegularFileIsWarnedAboutOnceAndLeftAlone) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fieldops-jsonl-" + std::to_string(::getpid()));
  // Leftovers under a reused process id would make mkfifo fail, as it refuses an existing path.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "folder");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
  std::ofstream(folder / "elsewhere") << "kept\n";
  std::filesystem::create_symlink(folder / "elsewhere", folder / "link");
  // /dev/full can be opened but fails on write, so an attempt to write would be a failed write,
  // not the plain warning expected here.
  for (const std::filesystem::path& path :
       {std::filesystem::path("/dev/full"), folder / "pipe", folder / "folder", folder / "link"}) {
    SCOPED_TRACE(path.string());
    LogCapture log;
    JsonLinesFile file(path);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(file.Append("{}"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
  }
  // Appending through the link would have changed its target.
  EXPECT_EQ(ReadAll(folder / "elsewhere"), "kept\n");
  std::filesystem::remove_all(folder);
}

TEST(JsonLinesFileTest, ALogPastAMebibyteRotatesKeepingOneOldFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fieldops-jsonl-rotate-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::filesystem::path path = folder / "log.jsonl";
  // The folder was just removed and is not made again here, so the first Append has to create it.
  JsonLinesFile file(path);
  // 8 + 1000 + 2 = 1010 bytes, or 1011 with the newline. If the limit is 1,048,576 bytes, 1037
  // lines fit in a file, so 3000 lines rotate twice and the second rotation has an old file to
  // replace.
  const std::string line = "{\"pad\":\"" + std::string(1000, 'x') + "\"}";
  int lines = 0;
  for (; lines < 3000; ++lines) ASSERT_TRUE(file.Append(line));
  std::filesystem::path old = path;
  // Operator += adds text without a separator, giving "log.jsonl.1" beside the log.
  old += ".1";
  EXPECT_LE(std::filesystem::file_size(path), static_cast<std::uintmax_t>(JsonLinesFile::kRotateBytes));
  EXPECT_LE(std::filesystem::file_size(old), static_cast<std::uintmax_t>(JsonLinesFile::kRotateBytes));
  // The slack of 2000 bytes is just under two lines: the old file must have been nearly full when
  // it was moved away.
  EXPECT_GT(std::filesystem::file_size(old), static_cast<std::uintmax_t>(JsonLinesFile::kRotateBytes) - 2000);
  // Every line whole in both files; only the two files.
  for (const std::filesystem::path& p : {path, old}) {
    const std::string text = ReadAll(p);
    EXPECT_EQ(text.size() % (line.size() + 1), 0u);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
  std::filesystem::remove_all(folder);
}

TEST(JsonLinesFileTest, NumbersAreFixedAndNonFiniteIsNull) {
  std::string out;
  JsonLinesFile::AppendFixed(out, 1.5, 3);
  out += ' ';
  JsonLinesFile::AppendFixed(out, -0.0004, 3);
  out += ' ';
  JsonLinesFile::AppendFixed(out, std::numeric_limits<double>::infinity(), 3);
  out += ' ';
  JsonLinesFile::AppendFixed(out, 1e300, 0);
  // A tiny negative rounds to zero but keeps its sign. The first three values and their spaces
  // take 18 characters, and 1e300 is written out as 301 digits with no exponent, so a short fixed
  // buffer would show here.
  EXPECT_EQ(out.substr(0, 22), "1.500 -0.000 null 1000");
  EXPECT_EQ(out.size(), 18u + 301u);
}

}  // namespace
}  // namespace fieldops

// `fieldops report` run as a designer runs it on logs from several runs and machines: figures
// merged, versions kept apart, and a damaged or forged log stopped with its file and line named
// while no page is written.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/records/mission_log.h"
#include "app/report/report_page.h"
#include "app/report/report_tally.h"
#include "support/run_program.h"

namespace fieldops {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so a page that has vanished fails the
// comparisons made on its text.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, so a loop can reuse one name for each of its cases.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class ReportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() /
              ("fieldops-report-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process numbers come round again, so a run that was killed may have left a folder of this
    // name behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  testing::ProcessResult Report(std::vector<std::string> args) {
    args.insert(args.begin(), "report");
    return testing::RunProgram(folder_, FIELDOPS_EXE, args, {});
  }

  // One log line, ended by a newline so that calls can be joined into a file. The content is the
  // same each time, so two lines fall into different groups only through their version. A win
  // drops the given cause, since the log's reader refuses a won mission that has one.
  static std::string Line(int section, int level, bool won, LossCause cause, float timeLeft,
                          const std::string& version = "0.1") {
    MissionLogEntry e;
    e.seed = 1;
    e.mission.section = section;
    e.mission.level = level;
    e.mission.won = won;
    e.mission.cause = won ? LossCause::None : cause;
    e.mission.timeLeft = timeLeft;
    e.mission.coins = 100;
    e.mission.weapon = "USP";
    e.version = version;
    e.content = "00000000000000aa";
    return MissionLogLine(e) + "\n";
  }

  fs::path folder_;
};

TEST_F(ReportCommandTest, MergesLogsAndKeepsVersionsApart) {
  WriteText(folder_ / "a.jsonl", Line(0, 0, true, LossCause::None, 590) + Line(0, 1, false, LossCause::Death, 300));
  // The empty first line must be passed over without an error or a count: two records in each file
  // make the 4 missions expected below.
  WriteText(folder_ / "b.jsonl", "\n" + Line(0, 1, false, LossCause::Time, 1) + Line(1, 0, true, LossCause::None, 500, "0.2"));
  const fs::path page = folder_ / "out" / "r.html";
  fs::create_directories(page.parent_path());
  const auto run = Report({(folder_ / "a.jsonl").string(), (folder_ / "b.jsonl").string(), "--out", page.string()});
  ASSERT_EQ(run.exitCode, 0) << run.Describe();
  EXPECT_NE(run.out.find("4 missions, 2 versions"), std::string::npos) << run.out;
  const std::string html = ReadText(page);
  // Line() sets no player, which is why both headings say so; only the version tells them apart.
  EXPECT_NE(html.find("<h2>Player not named · version 0.1 · content 00000000000000aa</h2>"), std::string::npos);
  EXPECT_NE(html.find("<h2>Player not named · version 0.2 · content 00000000000000aa</h2>"), std::string::npos);
  // Section 0 of version 0.1: three missions, one won, one lost to each of death and time.
  EXPECT_NE(html.find("3 missions, 2 levels, win rate 33.3%; lost by death 1, by time 1, other 0"), std::string::npos);
  EXPECT_NE(html.find("1 missions, 1 levels, win rate 100.0%"), std::string::npos);
  EXPECT_EQ(html.find("{{"), std::string::npos) << "every placeholder filled";
  EXPECT_EQ(html.find("<script src"), std::string::npos) << "nothing loaded from outside";
  if (!ReportHasCharts()) {
    EXPECT_NE(html.find("No charts"), std::string::npos);
  }
}

// "-" names standard output, as it names standard input for `save decode` and `report`: no file
// called "-" appears, and the page's note goes to standard error beside it.
TEST_F(ReportCommandTest, ADashIsStandardOutputForTheMissionLogAndThePage) {
  // The shell receives the program as $0 and the folder as $1, so neither path has to be quoted
  // into the command text. The cd makes relative names, "-" among them, land in the test's folder,
  // where the last check looks for them. If the cd fails, && keeps the command from running
  // elsewhere.
  auto inFolder = [this](const std::string& command) {
    return testing::RunProgram(folder_, "/bin/sh", {"-c", "cd \"$1\" && " + command, FIELDOPS_EXE, folder_.string()}, {});
  };
  const auto played = inFolder("\"$0\" autoplay --data-dir d --missions 2 --seed 4 --missions-out -");
  ASSERT_EQ(played.exitCode, 0) << played.Describe();
  std::vector<std::string> lines;
  // Splits the output into lines without their newlines; a last piece with no newline is kept too.
  for (std::size_t at = 0; at < played.out.size();) {
    const std::size_t end = played.out.find('\n', at);
    lines.push_back(played.out.substr(at, end - at));
    at = end == std::string::npos ? played.out.size() : end + 1;
  }
  // Two missions and the summary. Only the first two lines go into log.jsonl, because the summary
  // is not a mission record.
  ASSERT_EQ(lines.size(), 3u) << played.out;
  EXPECT_NE(lines[0].find("\"level\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find("\"missions\":2"), std::string::npos) << "the summary stays last: " << lines[2];
  WriteText(folder_ / "log.jsonl", lines[0] + "\n" + lines[1] + "\n");

  const auto page = inFolder("\"$0\" report log.jsonl --out -");
  ASSERT_EQ(page.exitCode, 0) << page.Describe();
  // Finding the text at position 0 means the page starts the output, with no note printed ahead of
  // it.
  EXPECT_EQ(page.out.rfind("<!doctype html>", 0), 0u) << page.out.substr(0, 200);
  EXPECT_NE(page.err.find("wrote standard output: 2 missions"), std::string::npos) << page.err;
  EXPECT_FALSE(fs::exists(folder_ / "-")) << "a file named - was written";
}

// A device or a pipe named by --out is written into, never replaced by a file beside it renamed
// over it: run as root, `--out /dev/null` would turn the machine's /dev/null into a regular file.
TEST_F(ReportCommandTest, ADeviceOrAPipeIsWrittenIntoNotReplaced) {
  WriteText(folder_ / "log.jsonl", Line(0, 0, true, LossCause::None, 590));
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The link must be followed to the pipe and must itself remain a link, which is checked after
  // the loop.
  fs::create_symlink(fifo, folder_ / "link-to-fifo");
  for (const char* name : {"fifo", "link-to-fifo"}) {
    SCOPED_TRACE(name);
    // The reader gives up after a while, so a pipe replaced by a file fails the test, not hangs it.
    const auto run = testing::RunProgram(
        folder_, "/bin/sh",
        {"-c", "timeout 20 cat \"$1/fifo\" > \"$1/got\" & \"$0\" report \"$1/log.jsonl\" --out \"$1/$2\"; s=$?; wait; exit $s",
         FIELDOPS_EXE, folder_.string(), name},
        {});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    // symlink_status does not follow links, so it tells what now stands at the path itself.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(ReadText(folder_ / "got").rfind("<!doctype html>", 0), 0u) << "the page did not go through the pipe";
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder_ / "link-to-fifo")));
  // A null device of the test's own: making one needs root, as CI runs.
  const fs::path null = folder_ / "null";
  // Without the right to make devices mknod fails and this part is passed over; the pipe checks
  // above have run by then.
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    const auto run = Report({(folder_ / "log.jsonl").string(), "--out", null.string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(null))) << "the device was replaced by a file";
  }
  // A page written to a temporary file and then abandoned would show up here by its name.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(ReportCommandTest, ABadLineStopsItWithFileAndLineAndNoPage) {
  const std::string good = Line(0, 0, true, LossCause::None, 590);
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {good + "not json\n", "bad.jsonl:2: not JSON"},
      {good + good + "{\"seed\":1}\n", "bad.jsonl:3: missing key"},
      {good + std::string(1 << 20, '{'), "bad.jsonl:2: a line longer than 4096 bytes"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "bad.jsonl:1: not JSON"},
      {"", "no mission records in"},
  };
  const fs::path page = folder_ / "report.html";
  // An earlier page is already in place, so the test shows that a failed run neither empties nor
  // removes it.
  WriteText(page, "the page of an earlier run");
  for (const Case& c : cases) {
    WriteText(folder_ / "bad.jsonl", c.text);
    const auto run = Report({(folder_ / "bad.jsonl").string(), "--out", page.string()});
    EXPECT_EQ(run.exitCode, 1) << c.message;
    EXPECT_NE(run.err.find("fieldops: "), std::string::npos);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(page), "the page of an earlier run") << c.message;
  }
  // A log that is not there, a folder in place of a log, and no log at all each need an answer of
  // their own.
  const auto missing = Report({(folder_ / "none.jsonl").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.jsonl: cannot be opened"), std::string::npos) << missing.err;
  const auto folderGiven = Report({folder_.string()});
  EXPECT_NE(folderGiven.err.find("is a folder"), std::string::npos) << folderGiven.err;
  EXPECT_NE(Report({}).exitCode, 0);
}

TEST_F(ReportCommandTest, ForgedLogsCannotGrowItWithoutBound) {
  ReportTally tally;
  std::string error;
  MissionLogEntry e;
  // Tries one group more than the limit, each with a version of its own. The last Add must fail
  // and leave its reason in `error`; had it been accepted, the count below would be one too high.
  for (std::size_t g = 0; g <= ReportTally::kMaxGroups; ++g) {
    e.version = "v" + std::to_string(g);
    if (!tally.Add(e, error)) break;
  }
  EXPECT_EQ(tally.groups().size(), ReportTally::kMaxGroups);
  EXPECT_NE(error.find("different versions"), std::string::npos) << error;
}

TEST(ReportTallyTest, TimeLeftQuantilesComeFromEveryMission) {
  ReportTally tally;
  std::string error;
  for (int seconds = 1; seconds <= 100; ++seconds) {
    MissionLogEntry e;
    // Seconds 51 to 100 are wins and 1 to 50 are losses. The cause is set to death on the wins as
    // well, so the 50 deaths expected below also show that a win's cause is not counted.
    e.mission.won = seconds > 50;
    e.mission.cause = LossCause::Death;
    e.mission.timeLeft = static_cast<float>(seconds);
    ASSERT_TRUE(tally.Add(e, error)) << error;
  }
  // Section and level were left at their defaults, so all the missions meet in section 0, level 0.
  const ReportTally::Level& level = tally.groups()[0].sections.at(0).at(0);
  EXPECT_EQ(level.played, 100u);
  EXPECT_EQ(level.won, 50u);
  EXPECT_EQ(level.lostDeath, 50u);
  EXPECT_DOUBLE_EQ(level.TimeLeftQuantile(0.0), 1.0);
  // The quantile is one of the recorded times, not a point between two: 50, where averaging the
  // middle pair would give 50.5. Wins and losses both take part; the wins alone would start at 51.
  EXPECT_DOUBLE_EQ(level.TimeLeftQuantile(0.5), 50.0);
  EXPECT_DOUBLE_EQ(level.TimeLeftQuantile(0.9), 90.0);
  EXPECT_DOUBLE_EQ(level.TimeLeftQuantile(1.0), 100.0);
}

}  // namespace
}  // namespace fieldops

/*
 * Adds the `report` subcommand, which merges mission logs into one HTML page and can check the
 * results against the difficulty curve. The work happens in a callback that runs when the command
 * line is parsed: it reads the logs into one ReportTally, loads the content, writes the page and
 * then runs the optional checks. A failure before or during the writing prints one line to
 * standard error, sets the exit code to 1 and stops. A failed check also gives 1, but only after
 * the page is written, and the remaining checks still run.
 */
#include "app/report/report_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/report/report_page.h"
#include "app/report/report_tally.h"
#include "app/report/report_curve.h"
#include "content/content_data.h"
#include "content/content_source.h"

namespace fieldops {

namespace {

namespace fs = std::filesystem;

/// Writes `text` straight into what `path` names when that is a device or a pipe (`--out
/// /dev/null`, a FIFO, /dev/stdout): a file renamed over it would replace the device itself, and
/// as root that is the machine's /dev/null.
bool WriteInPlace(const fs::path& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  if (out) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
  }
  // Catches a failed open as well as a failed write; the flush above makes buffered bytes count.
  if (!out) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

/// Writes `text` to `path` through a temporary file beside it, so a failed write never leaves
/// half a page where a whole one was.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& error) {
  // `status` follows symbolic links, so a link to a device is judged by the device. A path that
  // does not exist yet matches none of the kinds below and takes the temporary file.
  std::error_code statusCode;
  const fs::file_status status = fs::status(path, statusCode);
  if (!statusCode && (fs::is_character_file(status) || fs::is_block_file(status) || fs::is_fifo(status) ||
                      fs::is_socket(status))) {
    return WriteInPlace(path, text, error);
  }
  // Lying in the same folder keeps the rename within one file system, and the process id keeps two
  // running reports apart: process 4711 writes report.html.tmp-4711.
  const fs::path temporary = path.string() + ".tmp-" + std::to_string(::getpid());
  {
    // The inner block closes the stream before the rename, so the finished file is what takes the
    // final name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code code;
  fs::rename(temporary, path, code);
  if (code) {
    // The message is built first, because the removal below reuses `code` and overwrites the
    // rename's error.
    error = "cannot replace " + path.string() + ": " + code.message();
    fs::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace

// `exitCode` is captured by reference and written when the command line is parsed, after this
// function has returned, so it must outlive `app`'s parsing.
void RegisterReportCommand(CLI::App& app, int& exitCode) {
  struct Args {
    std::vector<std::string> files;
    std::string out = "report.html";
    std::string contentDir;
    bool checkCurve = false;
  };
  // The options write into these fields during parsing and the callback reads them afterwards. The
  // callback's copy of the pointer keeps them alive once this function returns.
  auto args = std::make_shared<Args>();
  CLI::App* report =
      app.add_subcommand("report", "Merge mission logs (autoplay --missions-out) into one HTML page of charts");
  report->add_option("FILE", args->files, "mission logs, one JSON line per mission (- reads standard input)")
      ->required();
  report->add_option("--out", args->out, "the page to write (default report.html; - for standard output)");
  report->add_option("--content-dir", args->contentDir,
                     "the content whose difficulty curve (curve.json) is drawn and checked (default: built in)");
  report->add_flag("--check-curve", args->checkCurve,
                   "also print each player's bands of five levels, measured against the written curve, and whether "
                   "each player wins at least as often as the weaker ones, with PASS or FAIL; exits 1 on FAIL");
  report->callback([args, &exitCode] {
    ReportTally tally;
    // The first log that cannot be read ends the command, so no page is ever made from only some
    // of the files.
    for (const std::string& name : args->files) {
      std::string error;
      bool ok = false;
      if (name == "-") {
        ok = tally.Read(std::cin, "standard input", error);
      } else {
        std::error_code code;
        // Opening a folder for reading can succeed on POSIX and fail only at the first read, so
        // folders are refused by name. A missing path gives false here and is reported by the open
        // below.
        if (fs::is_directory(name, code)) {
          error = name + ": is a folder, not a mission log";
        } else {
          std::ifstream in(name, std::ios::binary);
          if (!in) {
            error = name + ": cannot be opened: " + std::strerror(errno);
          } else {
            ok = tally.Read(in, name, error);
          }
        }
      }
      if (!ok) {
        std::cerr << "fieldops: " << error << '\n';
        exitCode = 1;
        return;
      }
    }
    // Logs that read well but hold no missions are an error too, and an existing page is left as
    // it was.
    if (tally.missions() == 0) {
      std::cerr << "fieldops: no mission records in " << (args->files.size() == 1 ? args->files[0] : "those files")
                << "\n";
      exitCode = 1;
      return;
    }
    CurveData curve;
    std::string designedFor;
    std::vector<std::string> playerOrder;
    try {
      const ContentData content = LoadContent(ContentSource::Folder(args->contentDir));
      curve = content.curve;
      designedFor = content.botPlayers.defaultPlayer;
      // The order of this list is the one the comparison at the end takes as weakest first.
      for (const BotPlayer& player : content.botPlayers.players) playerOrder.push_back(player.name);
    } catch (const std::exception& error) {
      std::cerr << "fieldops: " << error.what() << '\n';
      exitCode = 1;
      return;
    }
    // Only a warning: the page is still written and the exit code is unaffected.
    if (!ReportHasCharts()) {
      std::cerr << "fieldops: warning: this program was built without the charting library (web/node_modules); "
                   "the report has tables only\n";
    }
    std::string error;
    const bool toStdout = args->out == "-";
    if (toStdout) {
      // Flushing before the test brings out a write error that would otherwise stay hidden in the
      // buffer.
      std::cout << ReportPage(tally, args->files, curve, designedFor) << std::flush;
      if (!std::cout) {
        std::cerr << "fieldops: cannot write the page to standard output\n";
        exitCode = 1;
        return;
      }
    } else if (!WriteWhole(args->out, ReportPage(tally, args->files, curve, designedFor), error)) {
      std::cerr << "fieldops: " << error << '\n';
      exitCode = 1;
      return;
    }
    // With the page on standard output, the note goes beside it.
    (toStdout ? std::cerr : std::cout) << "wrote " << (toStdout ? std::string("standard output") : args->out) << ": "
                                       << tally.missions() << " missions, " << tally.groups().size()
                                       << (tally.groups().size() == 1 ? " version, content and player"
                                                                      : " versions, contents and players, each apart")
                                       << '\n';
    // The page is written by now; from here on only a failed check turns this into 1.
    exitCode = 0;
    if (!args->checkCurve) return;
    // With the page on standard output, the check goes beside it.
    std::ostream& note = toStdout ? std::cerr : std::cout;
    const std::vector<ReportTally::Group>& groups = tally.groups();
    // Runs parallel to `groups`, so checks[h] belongs to groups[h]. It must be complete before the
    // comparison below, which keeps pointers into it that a growing vector would invalidate.
    std::vector<CurveCheck> checks;
    checks.reserve(groups.size());
    for (const ReportTally::Group& group : groups) {
      checks.push_back(CheckCurve(group, curve.Find(group.profile), group.profile == designedFor));
      note << '\n' << CurveCheckText(group, checks.back());
      if (!checks.back().passed()) exitCode = 1;
    }
    // The players side by side, per version and content, when more than one of them played.
    std::vector<bool> compared(groups.size(), false);
    // Each pass takes the version and content of group g and collects the listed players who share
    // them. Matches are marked in `compared`, so that a later g passes over them.
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (compared[g]) continue;
      std::vector<PlayerCheck> weakestFirst;
      std::string names;
      // Players form the outer loop, so the result follows their listed order and not that of the
      // groups. With players listed as a, b, c and groups for c then a, `names` becomes "a < c".
      for (const std::string& player : playerOrder) {
        for (std::size_t h = g; h < groups.size(); ++h) {
          if (groups[h].version != groups[g].version || groups[h].content != groups[g].content ||
              groups[h].profile != player) {
            continue;
          }
          compared[h] = true;
          weakestFirst.push_back({player, &checks[h]});
          names += (names.empty() ? "" : " < ") + player;
        }
      }
      // One player alone has nobody to be compared with, and nothing is printed.
      if (weakestFirst.size() < 2) continue;
      const std::vector<std::string> failures = CheckPlayerOrder(weakestFirst);
      note << "\nplayers in order (" << names << ") · version " << groups[g].version << " · content "
                << groups[g].content << ": ";
      if (failures.empty()) {
        note << "PASS\n";
        continue;
      }
      note << "FAIL: " << failures.size() << (failures.size() == 1 ? " check\n" : " checks\n");
      for (const std::string& failure : failures) note << "  " << failure << '\n';
      exitCode = 1;
    }
  });
}

}  // namespace fieldops

// The game as a process among others: one game per data folder (a second is refused, naming the
// holder; reading commands still work), every way a run is ended from outside saves (interrupt,
// termination, hang-up, a closed output pipe), a save is never claimed when it failed, and a
// line longer than the game reads is refused. Each is judged against what a player would lose
// without it: a killed run leaves no save; two games overwrite each other.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "proof/proof_support.h"

namespace fieldops::proof {
namespace {

using namespace std::chrono_literals;

/// A fieldops run that stays alive while the test talks to it: standard input and output are
/// pipes, standard error a file. `asNobody` runs it as the user "nobody" (RunOptions::asNobody).
class LiveGame {
 public:
  LiveGame(const fs::path& scratch, const std::vector<std::string>& args, bool asNobody = false)
      : errPath_(scratch / ".live-stderr") {
    int in[2];
    int out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {FIELDOPS_EXE};
    if (asNobody) {
      all = {SetprivPath().value_or("/usr/bin/setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups", "--",
             testing::CopyForNobody(FIELDOPS_EXE)};
    }
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, all.front().c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~LiveGame() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
  }
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  pid_t pid() const { return pid_; }
  void Send(std::string_view text) {
    // The game may be gone already (the test then judges how it ended); no SIGPIPE for the test.
    ::signal(SIGPIPE, SIG_IGN);
    if (input_ >= 0) (void)!::write(input_, text.data(), text.size());
  }
  /// Reads standard output until it holds `text` or `limit` passes; true when it did.
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (output_ >= 0 && out_.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd ready{output_, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(output_, buffer, sizeof buffer);
      if (got <= 0) break;
      out_.append(buffer, static_cast<std::size_t>(got));
    }
    return out_.find(text) != std::string::npos;
  }
  void CloseOutput() {
    ::close(output_);
    output_ = -1;
  }
  void Signal(int number) { ::kill(pid_, number); }
  /// Waits for the end (at most `limit`, then kills) and returns how it ended.
  ProcessResult Wait(std::chrono::milliseconds limit = 60s) {
    if (input_ >= 0) {
      ::close(input_);
      input_ = -1;
    }
    ProcessResult result;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (output_ >= 0) WaitForOutput("\x01", 20ms);  // keeps the pipe drained
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        ADD_FAILURE() << "the game did not end";
        break;
      }
    }
    waited_ = true;
    if (output_ >= 0) WaitForOutput("\x01", 100ms);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = out_;
    result.err = ReadText(errPath_);
    return result;
  }

 private:
  fs::path errPath_;
  pid_t pid_ = 0;
  int input_ = -1;
  int output_ = -1;
  bool waited_ = false;
  std::string out_;
};

/// Waits until the folder's lock file names a process.
bool LockNamesAProcess(const fs::path& folder) {
  for (int i = 0; i < 400; ++i) {
    const std::string text = ReadIfPresent(folder / "fieldops.lock").value_or("");
    if (!text.empty() && text.back() == '\n') return true;
    std::this_thread::sleep_for(25ms);
  }
  return false;
}

/// The three save files and the preferences are there and the save files decode.
void ExpectAWholeSave(const fs::path& data) {
  for (const std::string& name : kSaveSet) {
    const auto bytes = ReadIfPresent(data / name);
    ASSERT_TRUE(bytes.has_value()) << name << " was not saved";
    if (name != kPreferenceFile) {
      EXPECT_NO_THROW(DecodeAll(*bytes)) << name;
    }
  }
  EXPECT_FALSE(fs::exists(data / kJournalFile));
}

class OneGame : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return RunProgram(scratch_.path(), FIELDOPS_EXE, args, options);
  }
  Scratch scratch_{"one"};
};

TEST_F(OneGame, ASecondGameOnTheFolderIsRefusedNamingTheHolderAndReadingStillWorks) {
  const fs::path data = scratch_ / "data";
  LiveGame holder(scratch_.path(), {"play", "--data-dir", data.string()});
  ASSERT_TRUE(holder.WaitForOutput("\n")) << "the first game did not start";
  ASSERT_TRUE(LockNamesAProcess(data));
  const std::string pid = std::to_string(holder.pid());

  for (const std::vector<std::string>& second :
       {std::vector<std::string>{"play", "--data-dir", data.string()},
        std::vector<std::string>{"autoplay", "--data-dir", data.string(), "--missions", "1"},
        std::vector<std::string>{"serve", "--port", "0", "--data-dir", data.string()}}) {
    SCOPED_TRACE(second[0]);
    const ProcessResult refused = Run(second);
    EXPECT_EQ(refused.exitCode, 1) << refused.Describe();
    EXPECT_NE(refused.err.find(data.string()), std::string::npos) << refused.Describe();
    EXPECT_NE(refused.err.find("process " + pid), std::string::npos) << refused.Describe();
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.Describe();
    EXPECT_TRUE(refused.out.empty()) << "the refused game started: " << refused.Describe();
  }
  // Reading the folder is no game: it works while the folder is held.
  holder.Send("wait 1\nbackground\nforeground\n");
  ASSERT_TRUE(holder.WaitForOutput("the game is back"));
  EXPECT_EQ(Run({"save", "show", "--data-dir", data.string()}).exitCode, 0);
  EXPECT_EQ(Run({"save", "decode", (data / kProfileFile).string()}).exitCode, 0);

  holder.Send("quit\n");
  const ProcessResult ended = holder.Wait();
  EXPECT_EQ(ended.exitCode, 0) << ended.Describe();
  // The holder gone, the lock goes with it.
  const ProcessResult next = Run({"autoplay", "--data-dir", data.string(), "--missions", "1"});
  EXPECT_EQ(next.exitCode, 0) << next.Describe();
}

TEST_F(OneGame, EveryWayOutOfPlayAndAutoplaySaves) {
  struct Case {
    const char* name;
    int signal;            // 0: the output pipe is closed instead
    bool autoplay;
  };
  const Case cases[] = {{"play, interrupt", SIGINT, false},   {"play, termination", SIGTERM, false},
                        {"play, hang-up", SIGHUP, false},      {"play, closed output", 0, false},
                        {"autoplay, hang-up", SIGHUP, true},   {"autoplay, closed output", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    std::vector<std::string> args = {c.autoplay ? "autoplay" : "play", "--data-dir", data.string()};
    if (c.autoplay) args.insert(args.end(), {"--missions", "100000"});
    LiveGame game(scratch_.path(), args);
    if (c.autoplay) {
      // Running: the first mission's end has saved.
      for (int i = 0; i < 400 && !fs::exists(data / kProfileFile); ++i) std::this_thread::sleep_for(25ms);
    } else {
      ASSERT_TRUE(game.WaitForOutput("\n")) << "the game did not start";
      game.Send("wait 2\n");
      ASSERT_TRUE(game.WaitForOutput("> wait 2"));
    }
    if (c.signal != 0) {
      game.Signal(c.signal);
    } else {
      game.CloseOutput();
      // Autoplay writes its line at the end; a hang-up then ends it into the closed pipe.
      if (c.autoplay) {
        game.Signal(SIGHUP);
      } else {
        game.Send("wait 1\nwait 1\n");
      }
    }
    const ProcessResult ended = game.Wait();
    EXPECT_EQ(ended.signal, 0) << "ended by the signal, unsaved: " << ended.Describe();
    ExpectAWholeSave(data);
    if (!c.autoplay && c.signal != 0) {
      EXPECT_NE(ended.out.find("interrupted: quit (saved)"), std::string::npos) << ended.Describe();
      EXPECT_EQ(ended.exitCode, 0) << ended.Describe();
    }
    if (c.autoplay) {
      EXPECT_EQ(ended.exitCode, 130) << ended.Describe();
    }
  }
}

TEST_F(OneGame, AFolderWhereNothingCanBeSavedIsNeverClaimedSaved) {
  if (const auto why = CannotRunAsNobody(scratch_.path(), FIELDOPS_EXE, {"save", "decode", "/nonexistent"}, 1,
                                         "/nonexistent")) {
    GTEST_SKIP() << *why;
  }
  // A folder only root may write, played as "nobody": no lock can be made there (it plays on)
  // and no save can be written.
  const fs::path data = scratch_ / "locked";
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  RunOptions options;
  options.asNobody = true;
  struct Case {
    const char* input;
    const char* claim;
    bool savedBeforeQuit;  // the background saves first: its failure is told right then
  };
  const Case cases[] = {{"wait 1\nbackground\nforeground\nquit\n", "quit (NOT saved: ", true},
                        {"wait 1\n", "end of input: quit (NOT saved: ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    options.input = c.input;
    const ProcessResult run = RunProgram(scratch_.path(), FIELDOPS_EXE, {"play", "--data-dir", data.string()}, options);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_EQ(run.out.find("(saved)"), std::string::npos) << "a failed save was claimed: " << run.Describe();
    EXPECT_NE(run.out.find(c.claim), std::string::npos) << run.Describe();
    EXPECT_NE(run.out.find("Permission denied"), std::string::npos) << run.Describe();
    EXPECT_NE(run.out.find("save failed"), std::string::npos) << run.Describe();
    if (c.savedBeforeQuit) {
      // Told at once, before the quit.
      EXPECT_NE(run.out.find("the game is in the background (NOT saved: "), std::string::npos) << run.Describe();
      EXPECT_LT(run.out.find("save failed"), run.out.rfind("quit (NOT saved")) << run.Describe();
    }
    EXPECT_TRUE(EntriesStartingWith(data, "").empty()) << "something was written";
  }
}

TEST_F(OneGame, AServeWhoseFolderCannotBeWrittenSaysTheGameWasNotSaved) {
  if (const auto why = CannotRunAsNobody(scratch_.path(), FIELDOPS_EXE, {"save", "decode", "/nonexistent"}, 1,
                                         "/nonexistent")) {
    GTEST_SKIP() << *why;
  }
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* name;
    bool becomesReadOnly;  // nobody's own folder, made read-only while the game runs; else root's
  };
  const Case cases[] = {{"a folder only root may write", false}, {"a folder that becomes read-only", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = scratch_ / "served";
    fs::remove_all(data);
    fs::create_directories(data);
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    if (c.becomesReadOnly) {
      ASSERT_EQ(::chown(data.c_str(), kNobody, kNobody), 0);
    }
    LiveGame game(scratch_.path(), {"serve", "--port", "0", "--data-dir", data.string()}, true);
    ASSERT_TRUE(game.WaitForOutput("serving ")) << "the server did not start";
    if (c.becomesReadOnly) {
      ASSERT_TRUE(LockNamesAProcess(data)) << "the game could write its own folder";
      fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    game.Signal(SIGTERM);
    const ProcessResult ended = game.Wait();
    EXPECT_EQ(ended.signal, 0) << ended.Describe();
    EXPECT_EQ(ended.exitCode, 1) << ended.Describe();
    EXPECT_NE(ended.err.find("fieldops: quit (NOT saved: "), std::string::npos) << ended.Describe();
    EXPECT_EQ(ended.err.find("(saved)"), std::string::npos) << "a failed save was claimed: " << ended.Describe();
  }
}

// A lock taken through a planted link or on a directory locks nothing: a second game would run
// beside the first. The game does not start, and says what lies in the lock's place.
TEST_F(OneGame, SomethingPlantedAsTheLockFileRefusesTheGameAndSaysWhat) {
  const fs::path victim = scratch_ / "victim";
  WriteText(victim, "not the game's\n");
  struct Case {
    const char* what;
    void (*plant)(const fs::path& lock, const fs::path& victim);
    const char* said;
  };
  const Case cases[] = {
      {"a link to a file", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v, l); }, "a symbolic link"},
      {"a dangling link", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v.string() + "-gone", l); },
       "a symbolic link"},
      {"a directory", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, "a directory"},
      {"a hard link", [](const fs::path& l, const fs::path& v) { fs::create_hard_link(v, l); }, "hard links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    c.plant(data / "fieldops.lock", victim);
    for (const std::vector<std::string>& game :
         {std::vector<std::string>{"autoplay", "--data-dir", data.string(), "--missions", "1"},
          std::vector<std::string>{"play", "--data-dir", data.string()}}) {
      const ProcessResult refused = Run(game);
      EXPECT_EQ(refused.exitCode, 1) << refused.Describe();
      EXPECT_NE(refused.err.find((data / "fieldops.lock").string()), std::string::npos) << refused.Describe();
      EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.Describe();
      EXPECT_TRUE(refused.out.empty()) << "the game started: " << refused.Describe();
    }
    EXPECT_FALSE(fs::exists(data / kProfileFile)) << "something was saved";
    EXPECT_EQ(ReadText(victim), "not the game's\n");
  }
}

// The folder deleted under a running game: before its next save the game makes it again and
// takes the lock again, so a game started later is refused; when another game played there in
// between, the first saves nothing more there and says so, instead of saving over it.
TEST_F(OneGame, AFolderDeletedUnderTheGameIsLockedAgainOrNoLongerSaved) {
  for (const bool anotherGamePlayed : {false, true}) {
    SCOPED_TRACE(anotherGamePlayed ? "another game played there" : "nobody else came");
    const fs::path data = scratch_ / "data";
    fs::remove_all(data);
    LiveGame first(scratch_.path(), {"play", "--data-dir", data.string()});
    ASSERT_TRUE(first.WaitForOutput("\n")) << "the first game did not start";
    ASSERT_TRUE(LockNamesAProcess(data));
    fs::remove_all(data);
    std::optional<std::string> secondsSave;
    if (anotherGamePlayed) {
      const ProcessResult second = Run({"autoplay", "--data-dir", data.string(), "--missions", "1"});
      ASSERT_EQ(second.exitCode, 0) << second.Describe();
      secondsSave = ReadIfPresent(data / kProfileFile);
      ASSERT_TRUE(secondsSave.has_value());
    }
    first.Send("wait 1\nbackground\n");
    ASSERT_TRUE(first.WaitForOutput("the game is in the background"));
    if (!anotherGamePlayed) {
      const ProcessResult refused = Run({"autoplay", "--data-dir", data.string(), "--missions", "1"});
      EXPECT_EQ(refused.exitCode, 1) << refused.Describe();
      EXPECT_NE(refused.err.find("process " + std::to_string(first.pid())), std::string::npos) << refused.Describe();
    }
    first.Send("foreground\nquit\n");
    const ProcessResult ended = first.Wait();
    if (anotherGamePlayed) {
      EXPECT_EQ(ended.exitCode, 1) << ended.Describe();
      EXPECT_EQ(ended.out.find("(saved)"), std::string::npos) << ended.Describe();
      EXPECT_NE(ended.out.find("saves nothing more there"), std::string::npos) << ended.Describe();
      EXPECT_EQ(ReadIfPresent(data / kProfileFile), secondsSave) << "the first game saved over the second";
    } else {
      EXPECT_EQ(ended.exitCode, 0) << ended.Describe();
      EXPECT_NE(ended.out.find("quit (saved)"), std::string::npos) << ended.Describe();
      ExpectAWholeSave(data);
    }
  }
}

// Started with its standard streams closed, the game's own files must not take descriptors 0 to
// 2: screen text would land in the lock file over the pid.
TEST_F(OneGame, ClosedStandardStreamsDoNotTurnScreenTextIntoTheLockFile) {
  const fs::path data = scratch_ / "data";
  for (const char* closing : {">&- 2>&-", "<&- >&- 2>&-", "2>&-"}) {
    SCOPED_TRACE(closing);
    fs::remove_all(data);
    const std::string script =
        std::string("printf 'look\\nwait 2\\nbackground\\nforeground\\nlook\\n' | \"$0\" play --data-dir \"$1\" ") +
        closing + " || exit 3; \"$0\" autoplay --missions 1 --data-dir \"$1\" " + closing;
    const ProcessResult shell = RunProgram(scratch_.path(), "/bin/sh", {"-c", script, FIELDOPS_EXE, data.string()});
    EXPECT_EQ(shell.exitCode, 0) << shell.Describe();
    const std::string lock = ReadText(data / "fieldops.lock");
    EXPECT_FALSE(lock.empty());
    EXPECT_EQ(lock.find_first_not_of("0123456789\n"), std::string::npos) << "the lock holds more than a pid: " << lock.substr(0, 200);
    ExpectAWholeSave(data);
  }
}

TEST_F(OneGame, ALineLongerThanTheGameReadsIsRefusedInOneLine) {
  const fs::path data = scratch_ / "data";
  RunOptions options;
  options.input = std::string(100000, 'x') + "\nwait 1\n";
  const ProcessResult run = RunProgram(scratch_.path(), FIELDOPS_EXE, {"play", "--data-dir", data.string()}, options);
  EXPECT_EQ(run.exitCode, 1) << "a refused line is a failed command of the script: " << run.Describe();
  EXPECT_NE(run.out.find("a line of 100000 bytes is longer than 4096; ignored"), std::string::npos);
  EXPECT_EQ(run.out.find(std::string(200, 'x')), std::string::npos) << "the line was echoed";
  EXPECT_NE(run.out.find("> wait 1"), std::string::npos) << "the next line was lost";
}

}  // namespace
}  // namespace fieldops::proof

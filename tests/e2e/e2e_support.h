#pragma once
// What the whole-game tests share: a fresh data folder per test, the built executable run as a
// player runs it (arguments, standard input from a file, both outputs captured), and the real
// game in-process on a GameHost.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

extern char** environ;

namespace fieldops::e2e {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

/// A data folder of its own, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(std::string_view tag) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("fieldops-e2e-" + std::to_string(::getpid()) + "-" + std::string(tag) + "-" +
                                         (test != nullptr ? test->name() : "x"));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

using testing::ProcessResult;

/// Runs the fieldops executable with `args`, standard input from `input` (text) or /dev/null,
/// the outputs captured through files in `scratch`.
inline ProcessResult RunFieldops(const std::vector<std::string>& args, const fs::path& scratch,
                                 const std::string* input = nullptr) {
  testing::RunOptions options;
  if (input != nullptr) options.input = *input;
  return testing::RunProgram(scratch, FIELDOPS_EXE, args, options);
}

}  // namespace fieldops::e2e

namespace fieldops::e2e {

/// A running fieldops whose standard input is a pipe the test writes to.
class RunningFieldops {
 public:
  RunningFieldops(const std::vector<std::string>& args, const fs::path& scratch) : outPath_(scratch / ".stdout") {
    int fds[2];
    if (pipe(fds) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argStrings = {FIELDOPS_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, FIELDOPS_EXE, &actions, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start " << FIELDOPS_EXE;
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    input_ = fds[1];
  }
  ~RunningFieldops() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningFieldops(const RunningFieldops&) = delete;
  RunningFieldops& operator=(const RunningFieldops&) = delete;

  void Send(std::string_view text) {
    if (input_ >= 0 && write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      ADD_FAILURE() << "cannot write to fieldops";
    }
  }
  /// Polls standard output (every 20 ms, at most `seconds`) until it contains `text`.
  bool WaitForOutput(std::string_view text, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
      if (ReadText(outPath_).find(text) != std::string::npos) return true;
      usleep(20000);
    }
    return false;
  }
  /// Sends `signal` and waits for the exit; the exit status (128 + signal when killed by it).
  int Stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string out() const { return ReadText(outPath_); }

 private:
  fs::path outPath_;
  pid_t pid_ = -1;
  int input_ = -1;
};

}  // namespace fieldops::e2e

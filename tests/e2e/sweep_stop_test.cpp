// Ctrl-C stops a sweep at any moment, as a terminal sends it: to the sweep and its workers at
// once, while workers may be starting. Every process of the sweep is gone soon after.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace fieldops::e2e {
namespace {

using Clock = std::chrono::steady_clock;

/// Starts fieldops with `args` as the leader of a process group of its own (its workers join
/// it), outputs to files in `scratch`. The group's id is the process's.
pid_t SpawnGroup(const std::vector<std::string>& args, const fs::path& scratch) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (scratch / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (scratch / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> argStrings = {FIELDOPS_EXE};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, FIELDOPS_EXE, &actions, &attributes, argv.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

/// Whether any process of the group is left (a zombie counts: it is not yet waited for).
bool GroupAlive(pid_t group) { return ::kill(-group, 0) == 0 || errno != ESRCH; }

TEST(SweepStop, CtrlCAtAnyMomentEndsEveryWorkerWithinTwoSeconds) {
  TempFolder folder("sweep-stop");
  // From the first instant (workers being started) to well into play.
  const int delaysMs[] = {0, 1, 3, 8, 15, 30, 60, 120, 250, 500, 900};
  for (const int delay : delaysMs) {
    SCOPED_TRACE("Ctrl-C after " + std::to_string(delay) + " ms");
    const pid_t pid = SpawnGroup({"autoplay", "--data-dir", (folder.path() / "save").string(), "--seeds", "1..40",
                                  "--missions", "1000000", "--jobs", "4"},
                                 folder.path());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ASSERT_EQ(::kill(-pid, SIGINT), 0);
    const Clock::time_point signalled = Clock::now();
    int status = 0;
    bool ended = false;
    while (Clock::now() - signalled < std::chrono::seconds(2)) {
      if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) ended = true;
      if (ended && !GroupAlive(pid)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
    const bool left = GroupAlive(pid);
    if (left || !ended) {
      ::kill(-pid, SIGKILL);
      if (!ended) ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the sweep still ran " << seconds << " s after Ctrl-C\n" << ReadText(folder.path() / ".stderr");
    EXPECT_FALSE(left) << "a worker still ran " << seconds << " s after Ctrl-C";
    if (ended) {
      // Stopped by the signal: the exit status of an interrupted run, or the signal itself
      // when it came before the handlers were in place.
      EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 130) ||
                  (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT))
          << "status " << status << "\n" << ReadText(folder.path() / ".stderr");
    }
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace fieldops::e2e

#include "app/autoplay/autoplay_sweep.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/host/game_host.h"
#include "app/records/mission_log.h"

namespace fieldops {

namespace {

namespace fs = std::filesystem;

/// How much of a worker's standard output is kept: its summary line is a few kilobytes.
constexpr std::size_t kMaxWorkerOutput = 1 << 20;
/// A worker's standard-error line longer than this is cut (the rest is dropped).
constexpr std::size_t kMaxWorkerLine = 4096;
constexpr int kPollMilliseconds = 200;
/// How long a worker told to stop may take to save and end before it is killed.
constexpr auto kStopGrace = std::chrono::milliseconds(1000);
/// The signals that stop a sweep, and a worker.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

/// Blocks the stop signals for its lifetime (they stay pending, then arrive).
class StopSignalsBlocked {
 public:
  StopSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : kStopSignals) sigaddset(&set, number);
    ::sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~StopSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

/// One worker process: a seed being played.
struct Worker {
  std::uint32_t seed = 0;
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  std::string out;
  std::string errLine;
  bool errLineCut = false;
  fs::path folder;
  fs::path records;
};

/// A worker that has ended, waiting for its turn in the merge.
struct Finished {
  fs::path folder;
  fs::path records;
  std::string out;
  int status = 0;
};

/// The sweep's temporary folder, removed with everything in it at the end.
class TempRoot {
 public:
  TempRoot() {
    std::string pattern = (fs::temp_directory_path() / "fieldops-sweep-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder for the sweep: " + std::string(std::strerror(errno)));
    }
    path_ = pattern;
  }
  ~TempRoot() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

/// Copies the save's regular files (links are not followed: a planted link copies nothing).
void CopySave(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  std::error_code error;
  if (from.empty() || !fs::is_directory(fs::symlink_status(from, error))) return;
  for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (error) break;
    const fs::path target = to / fs::relative(it->path(), from);
    if (fs::is_directory(status)) {
      fs::create_directories(target);
    } else if (fs::is_regular_file(status)) {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
    }
  }
  if (error) throw std::runtime_error("cannot copy the save " + from.string() + ": " + error.message());
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

/// Starts the worker for `seed`. Throws when no process can be started.
Worker Start(const SweepOptions& options, const fs::path& root, std::uint32_t seed) {
  Worker w;
  w.seed = seed;
  w.folder = root / ("seed-" + std::to_string(seed));
  const fs::path data = w.folder / "data";
  CopySave(options.dataDir, data);
  w.records = w.folder / "missions.jsonl";

  std::vector<std::string> args = {"fieldops", "autoplay", "--data-dir", data.string(), "--seed", std::to_string(seed),
                                   "--missions-out", w.records.string(), "--scratch-copy"};
  args.insert(args.end(), options.workerArgs.begin(), options.workerArgs.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string program = options.program.empty() ? std::string("/proc/self/exe") : options.program;

  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  // The exit signals stay blocked from the last look at the stop flag to the fork, so that one
  // arriving in between is seen by the caller's next look instead of landing in the child's
  // copy of this process's handler, where exec would lose it.
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int code = errno;
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(code));
  }
  if (pid == 0) {
    // The child: only async-signal-safe calls until exec. Until the worker installs handlers
    // of its own a stop signal ends it, as it would any program.
    for (const int number : kStopSignals) ::signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(program.c_str(), argv.data());
    static constexpr char kMessage[] = "fieldops: cannot start the worker program\n";
    const ssize_t ignored = ::write(2, kMessage, sizeof kMessage - 1);
    (void)ignored;
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  w.pid = pid;
  w.outFd = out[0];
  w.errFd = err[0];
  return w;
}

class Sweep {
 public:
  Sweep(const SweepOptions& options, std::ostream& err) : options_(options), err_(err) {
    total_ = (static_cast<std::uint64_t>(options.lastSeed) - options.firstSeed + 1) *
             static_cast<std::uint64_t>(options.missionsPerSeed);
  }

  SweepResult Run() {
    const auto started = std::chrono::steady_clock::now();
    TempRoot root;
    std::uint64_t next = options_.firstSeed;
    nextMerge_ = options_.firstSeed;
    const std::uint64_t last = options_.lastSeed;
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, options_.jobs));
    while (next <= last || !running_.empty()) {
      while (!stopping_ && running_.size() < jobs && next <= last) {
        const StopSignalsBlocked blocked;
        if (GameHost::signalled()) break;  // no worker starts after the signal
        try {
          running_.push_back(Start(options_, root.path(), static_cast<std::uint32_t>(next)));
        } catch (const std::exception& error) {
          result_.failures.push_back("seed " + std::to_string(next) + ": " + error.what());
          stopping_ = true;
        }
        ++next;
      }
      if (GameHost::signalled() && !result_.interrupted) {
        stopping_ = true;
        result_.interrupted = true;
        stopSent_ = std::chrono::steady_clock::now();
        for (const Worker& w : running_) ::kill(w.pid, SIGTERM);
      }
      if (stopping_ && next <= last) next = last + 1;  // nothing new once stopping
      if (running_.empty()) break;
      Poll();
      if (result_.interrupted && !killed_ && std::chrono::steady_clock::now() - stopSent_ >= kStopGrace) {
        // A worker that has not ended by now is not saving anything worth the wait: its copy is
        // thrown away.
        killed_ = true;
        for (Worker& w : running_) {
          ::kill(w.pid, SIGKILL);
          CloseFd(w.outFd);
          CloseFd(w.errFd);
        }
      }
      Reap();
      MergeReady(false);
    }
    MergeReady(true);
    if (options_.progressBar && done_ > 0) err_ << '\n';
    result_.figures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return std::move(result_);
  }

 private:
  void Poll() {
    std::vector<pollfd> fds;
    std::vector<std::pair<std::size_t, bool>> owners;  // worker index, is stdout
    for (std::size_t i = 0; i < running_.size(); ++i) {
      if (running_[i].outFd >= 0) {
        fds.push_back({running_[i].outFd, POLLIN, 0});
        owners.emplace_back(i, true);
      }
      if (running_[i].errFd >= 0) {
        fds.push_back({running_[i].errFd, POLLIN, 0});
        owners.emplace_back(i, false);
      }
    }
    if (fds.empty()) return;
    // Told to stop, the sweep looks again soon: the grace period is short.
    const int ready = ::poll(fds.data(), fds.size(), result_.interrupted ? 50 : kPollMilliseconds);
    if (ready <= 0) return;  // a timeout, or a signal (looked at by the caller)
    char buffer[65536];
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      Worker& w = running_[owners[k].first];
      const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (owners[k].second) {
          CloseFd(w.outFd);
        } else {
          if (!w.errLine.empty()) WorkerLine(w, w.errLine);
          w.errLine.clear();
          CloseFd(w.errFd);
        }
        continue;
      }
      const std::string_view chunk(buffer, static_cast<std::size_t>(n));
      if (owners[k].second) {
        if (w.out.size() + chunk.size() <= kMaxWorkerOutput) w.out.append(chunk);
      } else {
        ErrChunk(w, chunk);
      }
    }
  }

  void ErrChunk(Worker& w, std::string_view chunk) {
    for (const char c : chunk) {
      if (c == '\n') {
        WorkerLine(w, w.errLine);
        w.errLine.clear();
        w.errLineCut = false;
      } else if (w.errLine.size() < kMaxWorkerLine) {
        w.errLine.push_back(c);
      } else {
        w.errLineCut = true;
      }
    }
  }

  /// A line a worker wrote to standard error: its progress counts, the rest is passed on.
  void WorkerLine(const Worker& w, const std::string& line) {
    const std::string seed = "seed " + std::to_string(w.seed);
    if (line.rfind("mission ", 0) == 0) {
      ++done_;
      const std::size_t colon = line.find(": ");
      const std::string rest = colon == std::string::npos ? std::string() : line.substr(colon + 2);
      if (rest.find(" won,") != std::string::npos) ++won_;
      if (options_.progressBar) {
        constexpr int kWidth = 30;
        const int filled = total_ > 0 ? static_cast<int>(std::min<std::uint64_t>(done_, total_) * kWidth / total_) : 0;
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '-') << "] " << done_ << '/' << total_
             << "  won " << won_ << "  lost " << done_ - won_ << "  " << running_.size() << " running" << std::flush;
      } else {
        err_ << "mission " << done_ << '/' << total_ << ' ' << seed << ": " << rest << '\n';
      }
      return;
    }
    err_ << (options_.progressBar ? "\n" : "") << seed << ": " << line << '\n';
  }

  void Reap() {
    for (auto it = running_.begin(); it != running_.end();) {
      if (it->outFd >= 0 || it->errFd >= 0) {
        ++it;
        continue;
      }
      int status = 0;
      while (::waitpid(it->pid, &status, 0) < 0 && errno == EINTR) {
      }
      finished_[it->seed] = Finished{it->folder, it->records, std::move(it->out), status};
      it = running_.erase(it);
    }
  }

  /// Merges the finished seeds in seed order; `all` also past seeds that never ran.
  void MergeReady(bool all) {
    while (!finished_.empty()) {
      auto first = finished_.begin();
      if (!all && first->first != nextMerge_) break;
      Merge(first->first, first->second);
      nextMerge_ = static_cast<std::uint64_t>(first->first) + 1;
      std::error_code ignored;
      fs::remove_all(first->second.folder, ignored);
      finished_.erase(first);
    }
  }

  void Merge(std::uint32_t seed, const Finished& f) {
    const std::string who = "seed " + std::to_string(seed);
    if (WIFSIGNALED(f.status) && result_.interrupted) {
      // Stopped with the sweep, before it could save its thrown-away copy: nothing is lost.
    } else if (WIFSIGNALED(f.status)) {
      result_.failures.push_back(who + ": the worker was ended by signal " + std::to_string(WTERMSIG(f.status)));
    } else if (WIFEXITED(f.status) && WEXITSTATUS(f.status) != 0 && !(result_.interrupted && WEXITSTATUS(f.status) == 130)) {
      result_.failures.push_back(who + ": the worker exited with status " + std::to_string(WEXITSTATUS(f.status)));
    }
    // Its summary: the last line of its output.
    std::string_view out(f.out);
    while (!out.empty() && out.back() == '\n') out.remove_suffix(1);
    const std::size_t start = out.rfind('\n');
    const nlohmann::json summary =
        nlohmann::json::parse(out.substr(start == std::string_view::npos ? 0 : start + 1), nullptr, false);
    if (summary.is_object()) {
      result_.figures.coins += summary.value("coins", 0LL);
      result_.figures.frames += summary.value("frames", std::int64_t{0});
      result_.figures.simulatedSeconds += summary.value("simulated_seconds", 0.0);
      if (const auto open = summary.find("open_levels"); open != summary.end() && open->is_array()) {
        std::vector<int>& merged = result_.figures.openLevels;
        if (merged.size() < open->size()) merged.resize(open->size(), 0);
        for (std::size_t s = 0; s < open->size(); ++s) {
          if ((*open)[s].is_number_integer()) merged[s] = std::max(merged[s], (*open)[s].get<int>());
        }
      }
    } else if (WIFEXITED(f.status) && WEXITSTATUS(f.status) == 0) {
      result_.failures.push_back(who + ": the worker wrote no summary");
    }
    std::ifstream in(f.records, std::ios::binary);
    BoundedLineReader reader(in, kMaxMissionLogLine);
    std::string line;
    MissionLogEntry entry;
    std::string error;
    for (;;) {
      const BoundedLineReader::Status status = reader.Next(line);
      if (status == BoundedLineReader::Status::End) break;
      if (status == BoundedLineReader::Status::TooLong || !ParseMissionLogLine(line, entry, error)) {
        result_.failures.push_back(who + ": record " + std::to_string(reader.lineNumber()) + " does not read back" +
                                   (status == BoundedLineReader::Status::TooLong ? "" : ": " + error));
        break;
      }
      result_.tally.Add(entry.mission);
      if (options_.missionsOut != nullptr) *options_.missionsOut << line << '\n';
    }
    if (options_.missionsOut != nullptr) options_.missionsOut->flush();
  }

  const SweepOptions& options_;
  std::ostream& err_;
  SweepResult result_;
  std::vector<Worker> running_;
  std::map<std::uint32_t, Finished> finished_;
  std::uint64_t nextMerge_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  std::uint64_t won_ = 0;
  bool stopping_ = false;
  bool killed_ = false;
  std::chrono::steady_clock::time_point stopSent_;
};

}  // namespace

SweepResult RunSweep(const SweepOptions& options, std::ostream& err) { return Sweep(options, err).Run(); }

}  // namespace fieldops

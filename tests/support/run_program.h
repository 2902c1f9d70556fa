#pragma once
// RunProgram: starts a program as a separate process (optionally as the "nobody" user, with
// extra environment entries or a standard input) and returns its exit and both outputs, captured
// through files in a scratch folder. Every test that runs the fieldops executable uses this.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace fieldops::testing {

struct ProcessResult {
  /// The exit status, or -1 when a signal ended the process.
  int exitCode = -1;
  /// The signal that ended the process, or 0.
  int signal = 0;
  std::string out;
  std::string err;

  std::string Describe() const {
    std::ostringstream text;
    text << "exit " << exitCode << " signal " << signal << "\nstdout: " << out << "\nstderr: " << err;
    return text.str();
  }
};

/// Where setpriv lives, if anywhere: it runs a program as "nobody" so that the permissions of a
/// folder hold even though the tests run as root.
inline std::optional<std::string> SetprivPath() {
  for (const char* candidate : {"/usr/bin/setpriv", "/bin/setpriv", "/usr/sbin/setpriv"}) {
    if (::access(candidate, X_OK) == 0) return std::string(candidate);
  }
  return std::nullopt;
}

/// A copy of `program` that "nobody" may run. The build may lie in a folder only its owner may
/// enter (a clone in root's home, mode 0700), so runs as nobody start a copy in a temporary folder
/// every user may enter; one copy per program, removed when the test program ends.
inline std::string CopyForNobody(const std::string& program) {
  namespace fs = std::filesystem;
  struct Copies {
    fs::path folder;
    std::vector<std::pair<std::string, std::string>> made;
    ~Copies() {
      std::error_code ignored;
      if (!folder.empty()) fs::remove_all(folder, ignored);
    }
  };
  static Copies copies;
  for (const auto& [original, copy] : copies.made) {
    if (original == program) return copy;
  }
  if (copies.folder.empty()) {
    copies.folder = fs::temp_directory_path() / ("fieldops-programs-" + std::to_string(::getpid()));
    fs::remove_all(copies.folder);
    fs::create_directories(copies.folder);
    fs::permissions(copies.folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  }
  const fs::path copy = copies.folder / (std::to_string(copies.made.size()) + "-" + fs::path(program).filename().string());
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  copies.made.emplace_back(program, copy.string());
  return copy.string();
}

struct RunOptions {
  /// Entries added to the environment, or replacing an entry of the same name.
  std::vector<std::string> env;
  /// Run as the "nobody" user (uid and gid 65534, no groups) through setpriv, starting a copy of
  /// the program that nobody may reach (CopyForNobody).
  bool asNobody = false;
  /// Standard input; /dev/null when empty.
  std::optional<std::string> input;
};

/// Runs `program` with `args`; standard output and error are captured through files in
/// `scratch` (which must be writable by the user the program runs as).
inline ProcessResult RunProgram(const std::filesystem::path& scratch, const std::string& program,
                                const std::vector<std::string>& args, const RunOptions& options = {}) {
  const auto slurp = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::filesystem::path inPath = scratch / ".stdin";
  const std::filesystem::path outPath = scratch / ".stdout";
  const std::filesystem::path errPath = scratch / ".stderr";
  if (options.input) std::ofstream(inPath, std::ios::binary | std::ios::trunc) << *options.input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, options.input ? inPath.c_str() : "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);

  std::vector<std::string> argStrings;
  std::string executable = program;
  if (options.asNobody) {
    executable = SetprivPath().value_or("/usr/bin/setpriv");
    argStrings = {executable, "--reuid=65534", "--regid=65534", "--clear-groups", "--", CopyForNobody(program)};
  } else {
    argStrings = {program};
  }
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : options.env) {
      replaced = replaced || entry.substr(0, entry.find('=')) == extra.substr(0, extra.find('='));
    }
    if (!replaced) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), options.env.begin(), options.env.end());
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  ProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << executable;
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  return result;
}

}  // namespace fieldops::testing

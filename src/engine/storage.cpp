/*
 * Finds the data folder and reads, replaces, renames and deletes files in it, reporting failures
 * as StorageError. A write goes to a temporary file beside the target, is flushed and then renamed
 * over it, so a reader finds either the old contents or the new, never a part. The folder path,
 * test hooks and failure record are process-wide state behind small accessor functions. Fault
 * hooks make a chosen step fail; kill points tell a hook how far a write has come.
 */
#include "engine/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fieldops {
namespace {

// A function-local static is built on the first call, so the accessors work even while other
// files' static objects are being initialised.
std::string& DataPath() {
  static std::string path;
  return path;
}
bool& DataPathSet() {
  static bool set = false;
  return set;
}
Storage::FaultHook& Faults() {
  static Storage::FaultHook hook;
  return hook;
}
Storage::KillPointHook& Kills() {
  static Storage::KillPointHook hook;
  return hook;
}

// An empty variable counts as unset. With neither variable set, the result is relative to the
// working directory.
std::string UserDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (std::filesystem::path(xdg) / "fieldops").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (std::filesystem::path(home) / ".local" / "share" / "fieldops").string();
  }
  return "fieldops-data";
}

struct WriteFailures {
  std::uint64_t count = 0;
  std::string first;
};
WriteFailures& Failures() {
  static WriteFailures failures;
  return failures;
}

// Pass 0 for err when no system error applies; the message then ends after the quoted path.
[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view what, int err) {
  std::string message = "cannot ";
  message += what;
  message += " '";
  message += path.string();
  message += "'";
  if (err != 0) {
    message += ": ";
    message += std::strerror(err);
  }
  throw StorageError(message);
}

// The hook is given the final target, not the temporary name, and without a hook no step fails.
bool Injected(WriteStep step, const std::filesystem::path& target) {
  return Faults() && Faults()(step, target);
}

// A file descriptor closed on every path out of the write.
struct Fd {
  // Code that closes the descriptor itself must put -1 here, or the destructor closes that number
  // again, by then perhaps another file's.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace detail {
// Lets the preference store notice that the folder changed under it.
void PreferenceFolderChanged();
}  // namespace detail

// The environment is read once, on first use; a path set before that keeps it from being read at
// all.
const std::string& Storage::persistentDataPath() {
  if (!DataPathSet()) {
    DataPath() = UserDataDirectory();
    DataPathSet() = true;
  }
  return DataPath();
}

void Storage::SetPersistentDataPath(std::string path) {
  DataPath() = std::move(path);
  DataPathSet() = true;
  detail::PreferenceFolderChanged();
}

// Missing parent folders are created too. Something else under the folder's name is an error, and
// is left as it is.
void Storage::EnsureDataFolder() {
  const std::filesystem::path folder(persistentDataPath());
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return;
  if (std::filesystem::exists(folder, ec)) Fail(folder, "use the data folder, it is not a folder:", 0);
  std::filesystem::create_directories(folder, ec);
  if (ec) Fail(folder, "create the data folder", ec.value());
}

std::filesystem::path Storage::PathOf(std::string_view fileName) {
  return std::filesystem::path(persistentDataPath()) / std::string(fileName);
}

void Storage::WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  WriteFileAtomic(path, std::span<const std::uint8_t>(
                            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {
// Declared ahead because WriteFileAtomic below calls it before its definition.
void WriteAtomicOrThrow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
}  // namespace

std::uint64_t Storage::failedWriteCount() { return Failures().count; }
const std::string& Storage::firstWriteError() { return Failures().first; }

void Storage::WriteFileAtomic(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
  try {
    WriteAtomicOrThrow(path, bytes);
  } catch (const StorageError& e) {
    WriteFailures& f = Failures();
    // The count rises with each failure, but only the first one, when the old count is 0, sets the
    // message.
    if (f.count++ == 0) f.first = e.what();
    throw;
  }
}

namespace {
void WriteAtomicOrThrow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Only the data folder is created on demand; for a path elsewhere the folder must exist, or
  // creating the temporary file fails.
  if (folder == std::filesystem::path(Storage::persistentDataPath())) Storage::EnsureDataFolder();
  // The temporary file stays in the target's folder because rename replaces a file in one step
  // only within one file system.
  std::filesystem::path temp = path;
  temp += ".tmp";

  Fd out;
  if (Injected(WriteStep::CreateTemp, path)) Fail(temp, "create", EACCES);
  out.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out.fd < 0) Fail(temp, "create", errno);

  // Fail does not return, so each call of discard ends the write. The error comes in as an
  // argument, taken before close and unlink can change errno.
  auto discard = [&](std::string_view what, int err) {
    ::close(out.fd);
    out.fd = -1;
    ::unlink(temp.c_str());
    Fail(temp, what, err);
  };

  if (Injected(WriteStep::WriteTemp, path)) discard("write", ENOSPC);
  std::size_t done = 0;
  // write may take fewer bytes than offered: if 4096 of 10000 are taken, the next call offers the
  // remaining 5904 from offset 4096.
  while (done < bytes.size()) {
    const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      discard("write", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  Storage::KillPoint("after-temp-write", path);

  if (Injected(WriteStep::Flush, path)) discard("flush", EIO);
  // The data must reach the device before the rename; otherwise a power cut could leave the
  // target's name on a file without its contents.
  if (::fsync(out.fd) != 0) discard("flush", errno);
  Storage::KillPoint("after-flush", path);
  if (::close(out.fd) != 0) {
    out.fd = -1;
    ::unlink(temp.c_str());
    Fail(temp, "close", errno);
  }
  out.fd = -1;

  if (Injected(WriteStep::Rename, path)) {
    ::unlink(temp.c_str());
    Fail(path, "replace", EACCES);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail(path, "replace", err);
  }
  // The rename is durable only once the folder entry is on the device.
  Fd dir;
  dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd >= 0) ::fsync(dir.fd);
  Storage::KillPoint("after-rename", path);
}
}  // namespace

// A missing file gives nullopt and an empty file an empty vector, so callers can tell them apart.
std::optional<std::vector<std::uint8_t>> Storage::ReadFile(const std::filesystem::path& path,
                                                            std::size_t maxBytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) Fail(path, "read", ec.value());
  if (status.type() != std::filesystem::file_type::regular) Fail(path, "read, it is not a regular file:", 0);
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "open", errno);
  std::vector<std::uint8_t> bytes;
  char buffer[8192];
  // The last read usually comes up short and ends the loop, but its bytes still count: 10000 bytes
  // arrive as 8192 and then 1808.
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    // Tested before appending, so the vector never outgrows the limit; a file of exactly maxBytes
    // is accepted.
    if (bytes.size() + got > maxBytes) {
      throw StorageError("cannot read '" + path.string() + "': larger than " +
                         std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  if (in.bad()) Fail(path, "read", errno);
  return bytes;
}

std::filesystem::path Storage::SetAside(const std::filesystem::path& path, std::string_view reason) {
  (void)reason;
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  std::error_code probe;
  // A second file set aside within the same millisecond gets "-1" after the stamp, the next "-2".
  for (int n = 1; std::filesystem::exists(aside, probe); ++n) {
    aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) Fail(path, "set aside", ec.value());
  return aside;
}

// Deleting a file that does not exist is not an error: remove reports that without setting ec.
void Storage::DeleteFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) Fail(path, "delete", ec.value());
}

void Storage::SetFaultHook(FaultHook hook) { Faults() = std::move(hook); }
void Storage::SetKillPointHook(KillPointHook hook) { Kills() = std::move(hook); }
void Storage::KillPoint(std::string_view point, const std::filesystem::path& file) {
  if (Kills()) Kills()(point, file);
}

}  // namespace fieldops

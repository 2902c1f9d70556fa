/*
 * Finds the data folder and reads, replaces, sets aside and cleans up files in it, throwing
 * StorageError on failure. Both write calls share one path: guard, temporary file, optional flush,
 * rename. WriteFileAtomic flushes each file; WriteFileUnflushed leaves that to one later
 * SettleUnflushed for the whole group. While a pending set is installed, ReadFile answers from its
 * bytes before looking on disk. The folder path, pending set, unflushed list, failure record and
 * hooks are process-wide, and changing the folder also drops the pending set and the loaded
 * preferences.
 */
#include "engine/storage/storage.h"
#include "engine/storage/storage_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fieldops {
namespace {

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
StorageFolderGuard& Guard() {
  static StorageFolderGuard guard;
  return guard;
}
// While this is 0, an injected fault reports the usual error of its step.
int& FaultErrno() {
  static int error = 0;
  return error;
}
Storage::KillPointHook& Kills() {
  static Storage::KillPointHook hook;
  return hook;
}
// Files with their full contents, which ReadFile returns in place of what is on disk.
std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>>& Pending() {
  static std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> files;
  return files;
}

// CreateTemporary builds names with this and IsTemporaryName looks for it, so leftovers are
// recognised only while both use the same marker.
constexpr std::string_view kTempMarker = ".tmp-";

// When off, writes skip fsync and no path is noted for SettleUnflushed.
bool& Flushing() {
  static bool on = true;
  return on;
}
std::vector<std::filesystem::path>& Unflushed() {
  static std::vector<std::filesystem::path> paths;
  return paths;
}

// `first` keeps the earliest message while `last` is replaced by each failure. A completed save
// resets lastFailed but leaves both messages and the count.
struct WriteFailures {
  std::uint64_t count = 0;
  std::string first;
  std::string last;
  bool lastFailed = false;
  /// Whole saves that reached the device.
  std::uint64_t completed = 0;
};
WriteFailures& Failures() {
  static WriteFailures failures;
  return failures;
}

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

// The error an injected fault at `step` reports, or 0 when the step is not to fail.
int Injected(WriteStep step, const std::filesystem::path& target, int usual) {
  // The hook is asked about each step and the final target, not the temporary name.
  if (!Faults() || !Faults()(step, target)) return 0;
  return FaultErrno() != 0 ? FaultErrno() : usual;
}

// A file descriptor closed on every path out of the write.
struct Fd {
  // Whoever closes this by hand must set it to -1, or the destructor closes the same number again,
  // which may by then belong to another file.
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Creates a temporary file beside `path` under a name no other file has ("<name>.tmp-" and six
// hex digits, short enough for a path near the system's limit), never through a link.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temp) {
  static std::atomic<std::uint32_t> counter{0};
  // Process id and clock make it unlikely that two runs start with the same tags; O_EXCL below
  // settles the cases where they do.
  static const std::uint32_t seed = static_cast<std::uint32_t>(::getpid()) * 2654435761u ^
                                    static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  static constexpr char kHex[] = "0123456789abcdef";
  int err = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The multiplier is odd, so consecutive counter values give different 24-bit tags, and a retry
    // never repeats the name just refused.
    std::uint32_t tag = (seed + counter++ * 0x9E3779B9u) & 0xFFFFFFu;
    std::string suffix(kTempMarker);
    // Highest digit first, with leading zeros kept: tag 0xAB12 becomes 00ab12, so the suffix has a
    // fixed length.
    for (int i = 5; i >= 0; --i) suffix += kHex[(tag >> (4 * i)) & 0xFu];
    temp = path;
    temp += suffix;
    // O_EXCL makes creation fail when the name exists in any form, even as a link to nothing, so
    // no existing file is opened or cut short.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    err = errno;
    if (err != EEXIST) break;  // a file or a link of that name: try the next name
  }
  // The caller builds its message from errno, which freeing the loop's strings may have changed.
  errno = err;
  return -1;
}

}  // namespace

namespace detail {
// Lets the preference store notice that the folder changed under it.
void PreferenceFolderChanged();
}  // namespace detail

// Only absolute paths count, as an empty or relative value would make the folder depend on the
// working directory. Returns nullopt when neither variable gives one.
std::optional<std::filesystem::path> Storage::UserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "fieldops";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "fieldops";
  }
  return std::nullopt;
}

// The choice is made once and kept; later changes of the environment have no effect. The fallback
// name is relative to the working directory.
const std::string& Storage::persistentDataPath() {
  if (!DataPathSet()) {
    const auto folder = UserDataFolder();
    DataPath() = folder ? folder->string() : std::string("fieldops-data");
    DataPathSet() = true;
  }
  return DataPath();
}

void Storage::SetPersistentDataPath(std::string path) {
  DataPath() = std::move(path);
  DataPathSet() = true;
  // The pending files carry paths of the old folder. The next line unloads the preferences as
  // well, so values not saved before the change are lost.
  Pending().clear();
  detail::PreferenceFolderChanged();
}

void Storage::EnsureDataFolder() {
  const std::filesystem::path folder(persistentDataPath());
  std::error_code ec;
  // A data folder that is itself a symbolic link to a folder is the player's choice: allowed.
  if (std::filesystem::is_directory(folder, ec)) return;
  // Reached only when the path is not a folder: whatever else has that name is reported and left
  // alone.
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
// Declared ahead because the two write functions below call it before its definition.
void WriteAtomicOrThrow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool flush);
}  // namespace

std::uint64_t Storage::failedWriteCount() { return Failures().count; }
const std::string& Storage::firstWriteError() { return Failures().first; }
const std::string& Storage::lastWriteError() { return Failures().last; }

void Storage::NoteFailedSave(std::string message) {
  WriteFailures& f = Failures();
  // The message is copied into `first` before the next line moves it away; swapping the two would
  // record an empty text.
  if (f.count++ == 0) f.first = message;
  f.last = std::move(message);
  f.lastFailed = true;
}

void Storage::NoteSaveCompleted() {
  Failures().lastFailed = false;
  ++Failures().completed;
}
std::uint64_t Storage::completedSaveCount() { return Failures().completed; }
bool Storage::lastSaveFailed() { return Failures().lastFailed; }

void Storage::WriteFileAtomic(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
  try {
    WriteAtomicOrThrow(path, bytes, true);
  } catch (const StorageError& e) {
    // Recorded here and thrown on, so the counters are right even if a caller swallows the error.
    NoteFailedSave(e.what());
    throw;
  }
}

// The target is still replaced in one step, but a power cut may undo or damage it until
// SettleUnflushed returns true.
void Storage::WriteFileUnflushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    WriteAtomicOrThrow(path, bytes, false);
  } catch (const StorageError& e) {
    NoteFailedSave(e.what());
    throw;
  }
  std::vector<std::filesystem::path>& unflushed = Unflushed();
  // A path written several times before settling is listed once.
  if (Flushing() && std::find(unflushed.begin(), unflushed.end(), path) == unflushed.end()) unflushed.push_back(path);
}

bool Storage::SettleUnflushed() {
  std::vector<std::filesystem::path>& unflushed = Unflushed();
  if (unflushed.empty()) return true;
  // One flush of the file system the files are on puts every one of them, and the folder, on the
  // device: one call, however many files the set has.
  const std::filesystem::path& first = unflushed.front();
  const std::filesystem::path folder = first.has_parent_path() ? first.parent_path() : ".";
  Fd dir;
  dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // On failure the list is kept, so a later call tries the same files again.
  if (dir.fd < 0 || ::syncfs(dir.fd) != 0) return false;
  unflushed.clear();
  return true;
}

// Turning flushing off also forgets the paths noted so far, so SettleUnflushed then returns true
// without touching the device.
void Storage::SetFlushing(bool on) {
  Flushing() = on;
  if (!on) Unflushed().clear();
}

namespace {
void WriteAtomicOrThrow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool flush) {
  flush = flush && Flushing();
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // The comparison is by path text: a file in a subfolder of the data folder, for instance, skips
  // both the guard and the creation of the folder.
  if (folder == std::filesystem::path(Storage::persistentDataPath())) {
    if (Guard()) {
      // A non-empty answer refuses the write and becomes the reason in the error. It is asked
      // before the folder or a temporary file is created, so a refused write leaves no trace.
      if (std::string refused = Guard()(); !refused.empty()) throw StorageError("cannot write '" + path.string() + "': " + refused);
    }
    Storage::EnsureDataFolder();
  }
  // This name only serves the error message of an injected fault; CreateTemporary replaces it with
  // the real one.
  std::filesystem::path temp = path;
  temp += kTempMarker;

  Fd out;
  if (const int err = Injected(WriteStep::CreateTemp, path, EACCES)) Fail(temp, "create", err);
  out.fd = CreateTemporary(path, temp);
  if (out.fd < 0) Fail(temp, "create", errno);

  // Fail throws, so nothing after a call of discard runs. The error is passed in because close and
  // unlink may change errno.
  auto discard = [&](std::string_view what, int err) {
    ::close(out.fd);
    out.fd = -1;
    ::unlink(temp.c_str());
    Fail(temp, what, err);
  };

  if (const int err = Injected(WriteStep::WriteTemp, path, ENOSPC)) discard("write", err);
  std::size_t done = 0;
  // write may take only part of the data: if 4096 of 10000 bytes are taken, the next round offers
  // the other 5904. A signal before anything was written just repeats the call.
  while (done < bytes.size()) {
    const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      discard("write", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  Storage::KillPoint("after-temp-write", path);

  // Unflushed, the step still counts: the place where the device could fail a save is the same.
  if (const int err = Injected(WriteStep::Flush, path, EIO)) discard("flush", err);
  // Must come before the rename: the new name could otherwise reach the device ahead of the data
  // and point to an incomplete file after a power cut.
  if (flush && ::fsync(out.fd) != 0) discard("flush", errno);
  Storage::KillPoint("after-flush", path);
  if (::close(out.fd) != 0) {
    // Saved first, since unlink may overwrite errno.
    const int err = errno;
    out.fd = -1;
    ::unlink(temp.c_str());
    Fail(temp, "close", err);
  }
  // Already closed above, so the destructor must not close it again.
  out.fd = -1;

  if (const int err = Injected(WriteStep::Rename, path, EACCES)) {
    ::unlink(temp.c_str());
    Fail(path, "replace", err);
  }
  // rename replaces a link of the target's name with the file itself: nothing outside the
  // folder is written.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail(path, "replace", err);
  }
  // The rename is durable only once the folder entry is on the device.
  if (flush) {
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target already has its new contents here, so the result of this flush does not turn the
    // write into a failure.
    if (dir.fd >= 0) ::fsync(dir.fd);
  }
  Storage::KillPoint("after-rename", path);
}
}  // namespace

std::optional<std::vector<std::uint8_t>> Storage::ReadFile(const std::filesystem::path& path,
                                                            std::size_t maxBytes) {
  // Pending files come first, so readers see the whole new set even where the disk still has older
  // files. The size limit applies to them as well.
  for (const auto& [pendingPath, bytes] : Pending()) {
    if (pendingPath == path) {
      if (bytes.size() > maxBytes) {
        throw StorageError("cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes");
      }
      return bytes;
    }
  }
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
  Fd in;
  in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in.fd < 0) {
    // Only a missing file counts as absent. Other errors throw, so a file that exists but cannot
    // be opened is not taken for a first start.
    if (errno == ENOENT) return std::nullopt;
    Fail(path, "open", errno);
  }
  struct stat info {};
  // Asks about the open descriptor rather than the path, so the file checked is the one read even
  // if the name is replaced meanwhile.
  if (::fstat(in.fd, &info) != 0) Fail(path, "read", errno);
  if (!S_ISREG(info.st_mode)) Fail(path, "read, it is not a regular file:", 0);
  auto tooLarge = [&] {
    throw StorageError("cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes");
  };
  // Refuses a large file before reading any of it; exactly maxBytes is still accepted.
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) tooLarge();
  std::vector<std::uint8_t> bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, "read", errno);
    }
    if (got == 0) break;
    // Checked again while reading, because the file may have grown since fstat.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) tooLarge();
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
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
  // rename would silently replace an existing file, so a free name is looked for: stamp alone,
  // then "-1", "-2" and so on. symlink_status also sees links whose target is missing.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, probe)); ++n) {
    aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) Fail(path, "set aside", ec.value());
  return aside;
}

// A file that is already gone is not an error; remove leaves ec clear for it.
void Storage::DeleteFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) Fail(path, "delete", ec.value());
}

bool Storage::IsTemporaryName(std::string_view name) {
  // Earlier versions wrote "<name>.tmp"; this one "<name>.tmp-" and six hex digits.
  if (name.size() > 4 && name.ends_with(".tmp")) return true;
  constexpr std::size_t kTagLength = 6;
  // At least one character must come before the marker: ".tmp-00ab12" alone is 11 long and is
  // refused.
  if (name.size() <= kTempMarker.size() + kTagLength) return false;
  // "prefs.txt.tmp-00ab12" has 20 characters, so the marker is expected at 20 - 6 - 5 = 9, right
  // after "prefs.txt".
  const std::size_t at = name.size() - kTagLength - kTempMarker.size();
  if (name.substr(at, kTempMarker.size()) != kTempMarker) return false;
  for (const char c : name.substr(at + kTempMarker.size())) {
    // Capital letters are refused, since CreateTemporary writes lower-case digits only.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Returns how many files were removed; a folder that cannot be opened gives 0 rather than an
// error. A write in progress must not overlap this call, as its temporary file would match too.
int Storage::RemoveLeftoverTemporaries() {
  Fd dir;
  dir.fd = ::open(persistentDataPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0) return 0;
  // closedir closes the descriptor it was given, so the listing gets a duplicate and dir.fd stays
  // open for the calls below.
  DIR* listing = ::fdopendir(::dup(dir.fd));
  if (listing == nullptr) return 0;
  // Names are collected first, so the folder is not changed while it is being listed.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  int removed = 0;
  for (const std::string& name : names) {
    struct stat info {};
    // lstat: a link named like a temporary file is not ours to follow or remove.
    if (::fstatat(dir.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    // Only successful removals count; a file that cannot be removed is passed over.
    if (::unlinkat(dir.fd, name.c_str(), 0) == 0) ++removed;
  }
  return removed;
}

// Replaces the earlier set as a whole and writes nothing to disk; ReadFile uses the new bytes from
// the next call on.
void Storage::SetPendingSet(std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> files) {
  Pending() = std::move(files);
}
void Storage::ClearPendingSet() { Pending().clear(); }
bool Storage::HasPendingSet() { return !Pending().empty(); }

void Storage::SetFaultHook(FaultHook hook) { Faults() = std::move(hook); }
void SetStorageFolderGuard(StorageFolderGuard guard) { Guard() = std::move(guard); }
void Storage::SetFaultErrno(int error) { FaultErrno() = error; }
void Storage::SetKillPointHook(KillPointHook hook) { Kills() = std::move(hook); }
// Does nothing unless a hook is installed. It is also called from outside this class, as in the
// preference store before its write.
void Storage::KillPoint(std::string_view point, const std::filesystem::path& file) {
  if (Kills()) Kills()(point, file);
}

}  // namespace fieldops

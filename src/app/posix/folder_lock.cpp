#include "app/posix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/debug.h"
#include "engine/storage/storage_guard.h"

namespace fieldops {
namespace {

// The pid in a lock file, or 0. The holder writes it right after taking the lock, so a reader
// that comes in between gets a few tries.
pid_t ReadHolder(int fd) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    long value = 0;
    if (got > 0) {
      const auto [end, ec] = std::from_chars(text, text + got, value);
      if (ec == std::errc() && end != text && value > 0) return static_cast<pid_t>(value);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

// One attempt at the lock file, without waiting.
struct Attempt {
  FolderLock::State state = FolderLock::State::Unavailable;
  int fd = -1;  // open and locked when Held
  struct stat identity {};
  pid_t holder = 0;
  std::string reason;
};

Attempt TryLock(const std::filesystem::path& folder) {
  Attempt a;
  std::error_code ignored;  // a folder that cannot be made shows as the open's error
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path path = folder / FolderLock::kFileName;
  // Never through a link planted in the folder; a FIFO must not block the start.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP || err == EISDIR || err == ENXIO) {
      a.state = FolderLock::State::Planted;
      a.reason = "'" + path.string() + "' is " +
                 (err == ELOOP ? "a symbolic link" : err == EISDIR ? "a directory" : "not a regular file") +
                 ", not a lock file; remove it and start again";
    } else {
      a.reason = "cannot create '" + path.string() + "': " + std::strerror(err);
    }
    return a;
  }
  if (::fstat(fd, &a.identity) != 0 || !S_ISREG(a.identity.st_mode) || a.identity.st_nlink != 1) {
    // A hard link planted as the lock file would have its other name's content truncated.
    const bool regular = S_ISREG(a.identity.st_mode);
    ::close(fd);
    a.state = FolderLock::State::Planted;
    a.reason = "'" + path.string() + "' is " + (regular ? "a file with other names (hard links)" : "not a regular file") +
               ", not a lock file; remove it and start again";
    return a;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      a.state = FolderLock::State::Busy;
      a.holder = ReadHolder(fd);
    } else {
      a.reason = "cannot lock '" + path.string() + "': " + std::strerror(errno);
    }
    ::close(fd);
    return a;
  }
  a.fd = fd;
  a.state = FolderLock::State::Held;
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; a second game is refused without the number.
    a.reason = "cannot write the process id to '" + path.string() + "'";
  }
  return a;
}

}  // namespace

struct FolderLock::Keeper {
  std::filesystem::path folder;
  int fd = -1;
  struct stat identity {};
  std::string lost;  // once set, every later write is refused with it

  ~Keeper() {
    if (fd >= 0) ::close(fd);
  }

  // Whether the folder's lock file is still the one this process holds; takes it again when the
  // folder (or the file) was removed and nobody has made it since. A lock file made by someone
  // else means another game may have played and saved there: this one stops saving.
  std::string Check() {
    if (!lost.empty()) return lost;
    struct stat now {};
    const std::filesystem::path path = folder / kFileName;
    if (::lstat(path.c_str(), &now) == 0) {
      if (now.st_dev == identity.st_dev && now.st_ino == identity.st_ino) return {};
      return Lose("another game made it anew");
    }
    if (errno != ENOENT) return Lose(std::string("it cannot be checked (") + std::strerror(errno) + ")");
    Attempt again = TryLock(folder);
    if (again.state == State::Held) {
      ::close(fd);
      fd = again.fd;
      identity = again.identity;
      Debug::LogWarning("the data folder " + folder.string() +
                        " was removed while the game ran; it was made again and is held by this game");
      return {};
    }
    if (again.state == State::Busy) {
      return Lose("another game (process " + (again.holder > 0 ? std::to_string(again.holder) : std::string("unknown")) +
                  ") holds it now");
    }
    return Lose("it cannot be locked again: " + again.reason);
  }

  std::string Lose(const std::string& why) {
    lost = "the data folder " + folder.string() + " lost this game's lock while it ran (" + why +
           "); this game saves nothing more there";
    Debug::LogError(lost);
    return lost;
  }
};

FolderLock FolderLock::Acquire(const std::filesystem::path& folder) {
  FolderLock lock;
  lock.folder_ = folder;
  Attempt a = TryLock(folder);
  lock.state_ = a.state;
  lock.holder_ = a.holder;
  lock.reason_ = std::move(a.reason);
  if (a.state == State::Held) {
    lock.keeper_ = std::make_shared<Keeper>();
    lock.keeper_->folder = folder;
    lock.keeper_->fd = a.fd;
    lock.keeper_->identity = a.identity;
    SetStorageFolderGuard([keeper = std::weak_ptr<Keeper>(lock.keeper_)] {
      const std::shared_ptr<Keeper> held = keeper.lock();
      return held ? held->Check() : std::string();
    });
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)),
      state_(other.state_),
      keeper_(std::move(other.keeper_)),
      holder_(other.holder_),
      reason_(std::move(other.reason_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    folder_ = std::move(other.folder_);
    state_ = other.state_;
    keeper_ = std::move(other.keeper_);
    holder_ = other.holder_;
    reason_ = std::move(other.reason_);
  }
  return *this;
}

void FolderLock::Release() {
  if (!keeper_) return;
  keeper_.reset();
  SetStorageFolderGuard(nullptr);
}

FolderLock::~FolderLock() { Release(); }

std::string FolderLock::message() const {
  switch (state_) {
    case State::Busy:
      return "the data folder " + folder_.string() + " is in use by another game (process " +
             (holder_ > 0 ? std::to_string(holder_) : std::string("unknown")) + ")";
    case State::Planted:
      return "the data folder " + folder_.string() + " cannot be locked: " + reason_;
    case State::Unavailable:
      return "the data folder " + folder_.string() + " is not locked: " + reason_;
    case State::Held:
      break;
  }
  return "the data folder " + folder_.string() + " is held by this game";
}

}  // namespace fieldops

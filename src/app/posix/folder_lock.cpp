#include "app/posix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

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

}  // namespace

FolderLock FolderLock::Acquire(const std::filesystem::path& folder) {
  FolderLock lock;
  lock.folder_ = folder;
  std::error_code ignored;  // a folder that cannot be made shows as the open's error
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path path = folder / kFileName;
  // Never through a link planted in the folder.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    lock.reason_ = "cannot create '" + path.string() + "': " + std::strerror(errno);
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      lock.state_ = State::Busy;
      lock.holder_ = ReadHolder(fd);
    } else {
      lock.reason_ = "cannot lock '" + path.string() + "': " + std::strerror(errno);
    }
    ::close(fd);
    return lock;
  }
  lock.fd_ = fd;
  lock.state_ = State::Held;
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; a second game is refused without the number.
    lock.reason_ = "cannot write the process id to '" + path.string() + "'";
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)),
      state_(other.state_),
      fd_(other.fd_),
      holder_(other.holder_),
      reason_(std::move(other.reason_)) {
  other.fd_ = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    folder_ = std::move(other.folder_);
    state_ = other.state_;
    fd_ = other.fd_;
    holder_ = other.holder_;
    reason_ = std::move(other.reason_);
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FolderLock::message() const {
  switch (state_) {
    case State::Busy:
      return "the data folder " + folder_.string() + " is in use by another game (process " +
             (holder_ > 0 ? std::to_string(holder_) : std::string("unknown")) + ")";
    case State::Unavailable:
      return "the data folder " + folder_.string() + " is not locked: " + reason_;
    case State::Held:
      break;
  }
  return "the data folder " + folder_.string() + " is held by this game";
}

}  // namespace fieldops

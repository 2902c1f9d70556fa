#pragma once
// FolderLock: one game per data folder. A program that writes the folder (`play`, `serve`,
// `autoplay`) holds an advisory lock (flock) on "fieldops.lock" in it, which holds its process
// id; the kernel releases it when the holder ends, however it ends. A second program finds the
// lock held and is refused with the holder's id. A folder where the lock file cannot be made
// (read-only) is played as before, unlocked: nothing can be saved there anyway.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace fieldops {

class FolderLock {
 public:
  static constexpr const char* kFileName = "fieldops.lock";

  enum class State {
    Held,         // this process holds the folder
    Busy,         // another process does: refuse to start
    Unavailable,  // no lock could be made (read-only folder): play on unlocked
  };

  /// Takes the lock of `folder` (created when missing) without waiting.
  static FolderLock Acquire(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  /// Releases the lock (the file stays: removing it would race with a new holder).
  ~FolderLock();

  State state() const { return state_; }
  bool busy() const { return state_ == State::Busy; }
  /// The holder's process id when busy (0 when its file did not say).
  pid_t holder() const { return holder_; }
  /// One line for a refusal, naming the folder and the holder; why the lock is unavailable.
  std::string message() const;

 private:
  FolderLock() = default;

  std::filesystem::path folder_;
  State state_ = State::Unavailable;
  int fd_ = -1;
  pid_t holder_ = 0;
  std::string reason_;
};

}  // namespace fieldops

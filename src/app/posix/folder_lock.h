#pragma once
// FolderLock: one game per data folder. A program that writes the folder (`play`, `serve`,
// `autoplay`) holds an advisory lock (flock) on "fieldops.lock" in it, which holds its process
// id; the kernel releases it when the holder ends, however it ends. A second program finds the
// lock held and is refused with the holder's id. A folder where the lock file cannot be made
// (read-only) is played as before, unlocked: nothing can be saved there anyway. Something else
// planted where the lock file goes (a symbolic link, a directory, a file with other names) is
// refused: a lock taken there would lock nothing, or truncate what the link points at.
//
// While it is held, every save into the folder first checks that the lock file is still the one
// held (Storage's folder guard). A folder deleted under the game is made again with its lock
// taken anew before anything is written; when another game took the folder in between, this one
// saves nothing more there, and each refused save says why.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fieldops {

class FolderLock {
 public:
  static constexpr const char* kFileName = "fieldops.lock";

  enum class State {
    Held,         // this process holds the folder
    Busy,         // another process does: refuse to start
    Planted,      // something that is not a lock file lies in its place: refuse to start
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
  /// Whether a game must not start on the folder (busy, or a planted lock file).
  bool refuses() const { return state_ == State::Busy || state_ == State::Planted; }
  /// The holder's process id when busy (0 when its file did not say).
  pid_t holder() const { return holder_; }
  /// One line for a refusal, naming the folder and the holder or what lies in the lock's place;
  /// why the lock is unavailable.
  std::string message() const;

  struct Keeper;  // the held lock file, shared with the folder guard

 private:
  FolderLock() = default;
  void Release();

  std::filesystem::path folder_;
  State state_ = State::Unavailable;
  std::shared_ptr<Keeper> keeper_;
  pid_t holder_ = 0;
  std::string reason_;
};

}  // namespace fieldops

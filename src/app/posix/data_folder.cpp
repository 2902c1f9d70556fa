#include "app/posix/data_folder.h"

#include "engine/storage/storage.h"

namespace fieldops {

// Settles which folder the game writes to and locks it before handing it back, so the caller owns
// path and lock together.
std::optional<std::filesystem::path> DefaultDataFolder() { return Storage::UserDataFolder(); }

std::optional<GameFolder> ClaimGameFolder(const std::string& dataDir, std::string& problem) {
  std::filesystem::path folder;
  if (!dataDir.empty()) {
    // A given folder is taken as it stands; the default is then not even looked up.
    folder = dataDir;
  } else if (auto found = DefaultDataFolder()) {
    folder = *found;
  } else {
    problem = "no data folder: give --data-dir, or set XDG_DATA_HOME or HOME";
    return std::nullopt;
  }
  FolderLock lock = FolderLock::Acquire(folder);
  if (lock.refuses()) {
    problem = lock.message();
    return std::nullopt;
  }
  return GameFolder{std::move(folder), std::move(lock)};
}

}  // namespace fieldops

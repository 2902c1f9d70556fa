#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/posix/folder_lock.h"

namespace fieldops {

// The player's data folder when none is given: $XDG_DATA_HOME/fieldops, else
// ~/.local/share/fieldops. Empty when neither variable gives an absolute path (a relative one
// is ignored, as the XDG rules say, by every command alike).
std::optional<std::filesystem::path> DefaultDataFolder();

// The folder a command that plays the game writes, held by it alone.
struct GameFolder {
  std::filesystem::path path;
  FolderLock lock;
};

// `dataDir`, else the default folder, locked for this game. Empty, with the one line to print in
// `problem`, when there is no folder or another game holds it. A folder whose lock cannot be
// made (read-only) is returned unlocked: the game plays on as it can.
std::optional<GameFolder> ClaimGameFolder(const std::string& dataDir, std::string& problem);

}  // namespace fieldops

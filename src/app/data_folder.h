#pragma once

#include <filesystem>
#include <optional>

namespace fieldops {

// The player's data folder when none is given: $XDG_DATA_HOME/fieldops, else
// ~/.local/share/fieldops. Empty when neither variable gives an absolute path.
std::optional<std::filesystem::path> DefaultDataFolder();

}  // namespace fieldops

#include "app/data_folder.h"

#include <cstdlib>

namespace fieldops {

std::optional<std::filesystem::path> DefaultDataFolder() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "fieldops";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "fieldops";
  }
  return std::nullopt;
}

}  // namespace fieldops

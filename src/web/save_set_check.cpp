/*
 * Finds the journal file entry with the given name and puts the bytes to its tests; the first
 * failure is the answer.
 */
#include "web/save_set_check.h"

#include "core/global_game_manager.h"
#include "core/save_file.h"

namespace fieldops {

std::string CheckSaveSetFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  for (const SaveFile::JournalFile& file : GlobalGameManager::JournalFiles()) {
    if (file.name != name) continue;
    // The size is tested first, so the decoding check never gets oversized input.
    if (bytes.size() > SaveFile::kMaxBytes) {
      return std::string(name) + ": " + std::to_string(bytes.size()) + " bytes, larger than a save file can be";
    }
    std::string why;
    if (file.check && !file.check(bytes, why)) return std::string(name) + ": does not decode (" + why + ")";
    return {};
  }
  return std::string(name) + ": not a file of a save";
}

}  // namespace fieldops

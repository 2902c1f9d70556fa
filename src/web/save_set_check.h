#pragma once
// What an imported save must be before it may replace the player's: each file one of the set's
// names (the three save files and the preferences), no larger than a save file can be, and
// decoding as that file's kind, by the same checks a journal's entries pass before they replace
// a file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fieldops {

/// "" when `bytes` are a valid `name` of a save set; otherwise why not, naming the file.
std::string CheckSaveSetFile(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace fieldops

#pragma once
// Lines of commands from the player, bounded: a line longer than kMaxLineBytes is refused in
// one line of reply and never held whole in memory.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace fieldops {

inline constexpr std::size_t kMaxLineBytes = 4096;

/// The reply to a line that was too long.
std::string TooLongReply(std::size_t bytes);

/// One line from `in` (without its newline or a trailing carriage return). Empty at the end of
/// the input. `tooLong` holds the line's length instead when it was longer than kMaxLineBytes
/// (what is past the limit is read and dropped).
struct InputLine {
  std::string text;
  std::optional<std::size_t> tooLong;
};
std::optional<InputLine> ReadInputLine(std::istream& in);

}  // namespace fieldops

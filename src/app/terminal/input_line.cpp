/*
 * Reads a line byte by byte, keeping bytes up to the limit and merely counting the rest, then
 * closes it through one shared helper.
 */
#include "app/terminal/input_line.h"

namespace fieldops {

std::string TooLongReply(std::size_t bytes) {
  return "error: a line of " + std::to_string(bytes) + " bytes is longer than " + std::to_string(kMaxLineBytes) +
         "; ignored";
}

namespace {
InputLine Finish(std::string& pending, std::size_t& dropped) {
  InputLine line;
  if (dropped > 0) {
    // Kept and dropped bytes together give the full length: 4096 kept and 10 dropped report 4106.
    line.tooLong = pending.size() + dropped;
  } else {
    if (!pending.empty() && pending.back() == '\r') pending.pop_back();
    line.text = std::move(pending);
  }
  pending.clear();
  dropped = 0;
  return line;
}
}  // namespace

std::optional<InputLine> ReadInputLine(std::istream& in) {
  std::string pending;
  std::size_t dropped = 0;
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return Finish(pending, dropped);
    if (pending.size() < kMaxLineBytes) {
      pending.push_back(static_cast<char>(c));
    } else {
      ++dropped;
    }
  }
  // Input that stops without a newline still yields its last line, so only a read that got no byte
  // reports the end.
  if (!any) return std::nullopt;
  return Finish(pending, dropped);
}

}  // namespace fieldops

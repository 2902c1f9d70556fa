#include "engine/widgets/text.h"

#include <array>
#include <charconv>

namespace fieldops {

namespace {

// The markup a rich-text label understands. Anything else between angle brackets is shown as
// written, so "<3" or "a<b" in a label survives.
bool IsMarkupTag(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const std::size_t eq = tag.find('=');
  const std::string_view name = tag.substr(0, eq);
  constexpr std::array<std::string_view, 6> kNames = {"b", "i", "size", "color", "material", "quad"};
  for (std::string_view n : kNames) {
    if (name == n) return true;
  }
  return false;
}

}  // namespace

void Text::SetNumber(int value) {
  char digits[16];  // an int has at most 11 characters
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text_.assign(digits, result.ptr);
}

std::string Text::plainText() const {
  std::string out;
  out.reserve(text_.size());
  AppendPlainText(out);
  return out;
}

void Text::AppendPlainText(std::string& out) const {
  if (!supportRichText_) {
    out += text_;
    return;
  }
  std::size_t i = 0;
  while (i < text_.size()) {
    if (text_[i] == '<') {
      const std::size_t close = text_.find('>', i + 1);
      if (close != std::string::npos &&
          IsMarkupTag(std::string_view(text_).substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out.push_back(text_[i]);
    ++i;
  }
}

}  // namespace fieldops

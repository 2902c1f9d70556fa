#pragma once
// Names are matched without regard to case: what a person types against a control's label, what
// the bot looks for on a button.

#include <cctype>
#include <string>
#include <string_view>

namespace fieldops {

/// Lower-case copy (ASCII letters only; other bytes pass unchanged).
inline std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace fieldops

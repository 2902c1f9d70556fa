#include "frontend/screen_helpers.h"

#include <charconv>
#include <cmath>

namespace fieldops::screen {

std::string FormatNumber(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";  // also for -0, which players never mean
  // Fixed notation with the shortest digits that read back as the same float; a float's
  // largest finite value has 39 digits before the point.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace fieldops::screen

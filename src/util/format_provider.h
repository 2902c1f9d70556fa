#pragma once
// How formatted numbers are written: the separators a locale uses. The default is the invariant
// form ("1,234.50"); a German screen would pass {",", "."}. Plain conversions (no format) never
// use it, so save data and log lines read the same everywhere.

#include <string_view>

namespace fieldops {

struct FormatProvider {
  std::string_view decimalSeparator = ".";
  std::string_view groupSeparator = ",";
};

}  // namespace fieldops

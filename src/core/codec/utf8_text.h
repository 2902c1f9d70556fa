#pragma once

#include <string>
#include <string_view>

namespace fieldops::codec_detail {

// The bytes as UTF-8 text, each ill-formed sequence replaced by U+FFFD the way the reference
// runtime decodes them, so that every string a record holds is valid text.
std::string RepairedUtf8(std::string_view bytes);

}  // namespace fieldops::codec_detail

#include "core/codec/utf8_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fieldops::codec_detail {
namespace {

// How a lead byte starts a well-formed sequence: its length and the range of the byte after
// it (the later ones are always 0x80..0xBF). Length 0: the byte cannot start one.
struct Lead {
  std::size_t length;
  std::uint8_t low;
  std::uint8_t high;
};

Lead LeadOf(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

// The length of the well-formed sequence at `s`, or 0 with `subpart` set to the bytes that
// one replacement character stands for (the lead and the continuation bytes that fitted).
std::size_t Sequence(const unsigned char* s, std::size_t n, std::size_t& subpart) {
  const Lead lead = LeadOf(s[0]);
  if (lead.length == 0) {
    subpart = 1;
    return 0;
  }
  std::size_t fitted = 0;
  for (std::size_t k = 1; k < lead.length && k < n; ++k) {
    const std::uint8_t low = k == 1 ? lead.low : 0x80;
    const std::uint8_t high = k == 1 ? lead.high : 0xBF;
    if (s[k] < low || s[k] > high) break;
    ++fitted;
  }
  if (fitted + 1 == lead.length) return lead.length;
  subpart = 1 + fitted;
  return 0;
}

}  // namespace

std::string RepairedUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  std::size_t subpart = 0;
  // Most saved text is ASCII or valid: check first (eight bytes at a time while ASCII) and
  // copy once.
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, s + i, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  while (i < n) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Sequence(s + i, n - i, subpart);
    if (length == 0) break;
    i += length;
  }
  if (i == n) return std::string(bytes);

  std::string text(bytes.substr(0, i));
  while (i < n) {
    if (s[i] < 0x80) {
      text.push_back(static_cast<char>(s[i]));
      ++i;
      continue;
    }
    const std::size_t length = Sequence(s + i, n - i, subpart);
    if (length != 0) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      text.append("\xEF\xBF\xBD");
      i += subpart;
    }
  }
  return text;
}

}  // namespace fieldops::codec_detail

#include "serve/entity_tag.h"

#include <array>
#include <cstdint>

namespace fieldops::serve {

namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ULL;
constexpr std::uint64_t kPrime = 1099511628211ULL;

/// 64-bit FNV-1a: stable across runs and machines, unlike std::hash.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = kOffset) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kPrime;
  }
  return hash;
}

void AppendHex(std::string& out, std::uint64_t value) {
  static constexpr std::string_view kDigits = "0123456789abcdef";
  std::array<char, 16> digits{};
  for (int i = 15; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  out.append(digits.data(), digits.size());
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

/// A character an entity tag's opaque part may hold: visible ASCII but the quote, or obs-text.
bool IsTagChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == 0x21 || (u >= 0x23 && u <= 0x7E) || u >= 0x80;
}

}  // namespace

std::string EntityTagOf(std::string_view bytes) {
  // The length and two hashes (the second over the bytes again from another start): a changed
  // file that kept its length would have to collide in both.
  std::string tag = "\"";
  AppendHex(tag, bytes.size());
  tag += '-';
  AppendHex(tag, Fnv1a(bytes));
  AppendHex(tag, Fnv1a(bytes, Fnv1a("fieldops")));
  tag += '"';
  return tag;
}

bool NoneMatchHits(std::string_view header, std::string_view tag) {
  if (tag.size() < 2 || tag.front() != '"' || tag.back() != '"') return false;
  const std::string_view opaque = tag.substr(1, tag.size() - 2);
  std::size_t i = 0;
  const auto skipSpace = [&] {
    while (i < header.size() && IsSpace(header[i])) ++i;
  };
  skipSpace();
  if (i < header.size() && header[i] == '*') {
    ++i;
    skipSpace();
    return i == header.size();
  }
  bool hit = false;
  bool any = false;
  while (i < header.size()) {
    if (header[i] == ',') {  // an empty element of the list
      ++i;
      skipSpace();
      continue;
    }
    if (header.substr(i, 2) == "W/") i += 2;
    if (i >= header.size() || header[i] != '"') return false;
    const std::size_t start = ++i;
    while (i < header.size() && IsTagChar(header[i])) ++i;
    if (i >= header.size() || header[i] != '"') return false;
    if (header.substr(start, i - start) == opaque) hit = true;
    any = true;
    ++i;
    skipSpace();
    if (i < header.size()) {
      if (header[i] != ',') return false;
      ++i;
      skipSpace();
    }
  }
  return any && hit;
}

}  // namespace fieldops::serve

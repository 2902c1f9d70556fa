#pragma once
// Hostile save files made from good ones: each takes a level file written by the game (or the
// reference writer) and breaks one thing the way a bit flip, a bad tool or an attacker would —
// a string or array that declares far more bytes than exist, a reference to an object that is
// never defined, an array that holds itself. The places are found by the records' shapes, so
// the same mutation works on any level file of this layout.

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "proof/proof_support.h"

namespace fieldops::proof {

namespace hostile_detail {

inline std::uint8_t At(const std::string& b, std::size_t i) { return static_cast<std::uint8_t>(b.at(i)); }

inline void PutI32(std::string& b, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) b.at(at + static_cast<std::size_t>(k)) = static_cast<char>((value >> (8 * k)) & 0xFF);
}

inline std::uint32_t GetI32(const std::string& b, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) value |= static_cast<std::uint32_t>(At(b, at + static_cast<std::size_t>(k))) << (8 * k);
  return value;
}

/// The level list's element array: a BinaryArray record (0x07) of rank 1 whose elements are
/// the class "LevelDetails". Returns its offset.
inline std::size_t LevelArrayRecord(const std::string& b) {
  constexpr std::string_view kElement = "LevelDetails";
  for (std::size_t i = 0; i + 32 <= b.size(); ++i) {
    if (At(b, i) != 0x07 || At(b, i + 5) != 0x00 || GetI32(b, i + 6) != 1u || At(b, i + 14) != 0x04) continue;
    if (At(b, i + 15) != kElement.size() || b.compare(i + 16, kElement.size(), kElement) != 0) continue;
    return i;
  }
  throw std::logic_error("no LevelDetails array record in the level file");
}

/// Where the array's first entry, a member reference (0x09), keeps the id it refers to.
inline std::size_t FirstEntryReference(const std::string& b) {
  const std::size_t array = LevelArrayRecord(b);
  const std::size_t entry = array + 16 + 12 + 4;  // header, element class name, library id
  if (At(b, entry) != 0x09) throw std::logic_error("the level array does not start with a reference");
  return entry + 1;
}

}  // namespace hostile_detail

/// The first section's name declares 2^31 - 1 bytes.
inline std::string HugeStringLength(const std::string& levelFile) {
  const std::vector<SaveRoot> roots = DecodeAll(levelFile);
  const auto& levels = std::get<LevelList>(roots.at(0));
  const std::string name = levels.items.at(0).sectionName.value();
  const std::string prefixed = std::string(1, static_cast<char>(name.size())) + name;
  const std::size_t at = levelFile.find(prefixed);
  if (at == std::string::npos || at < 5 || hostile_detail::At(levelFile, at - 5) != 0x06) {
    throw std::logic_error("no string record of the first section's name");
  }
  std::string out = levelFile;
  out.replace(at, 1, std::string("\xFF\xFF\xFF\xFF\x07", 5));
  return out;
}

/// The element array declares 2^31 - 1 entries.
inline std::string HugeArrayLength(const std::string& levelFile) {
  std::string out = levelFile;
  hostile_detail::PutI32(out, hostile_detail::LevelArrayRecord(out) + 10, 0x7FFFFFFFu);
  return out;
}

/// The array's first entry refers to an object id no record defines.
inline std::string UndefinedReference(const std::string& levelFile) {
  std::string out = levelFile;
  hostile_detail::PutI32(out, hostile_detail::FirstEntryReference(out), 0x0BADF00Du);
  return out;
}

/// The array's first entry is the array itself.
inline std::string ReferenceCycle(const std::string& levelFile) {
  std::string out = levelFile;
  const std::uint32_t arrayId = hostile_detail::GetI32(out, hostile_detail::LevelArrayRecord(out) + 1);
  hostile_detail::PutI32(out, hostile_detail::FirstEntryReference(out), arrayId);
  return out;
}

inline std::string RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string out(count, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xFF);
  return out;
}

}  // namespace fieldops::proof

#pragma once
// The byte blocks that every message of a kind shares when laid out the way this codec (and the
// reference writer) lays them out: the writer copies them, and the reader's fast path
// recognises a message by them.

#include <cstdint>
#include <span>
#include <vector>

namespace fieldops::codec_detail {

struct CanonicalBlocks {
  std::vector<std::uint8_t> header;          // SerializedStreamHeader with RootId 1
  std::vector<std::uint8_t> library;         // BinaryLibrary 2, the game library
  std::vector<std::uint8_t> int32Class;      // the boxed Int32's class record, id 1
  std::vector<std::uint8_t> settingsClass;   // SettingsValues' class record, id 1
  std::vector<std::uint8_t> levelListClass;  // the level list's class record, id 1, and `_items` -> 3
  std::vector<std::uint8_t> weaponListClass;
  std::vector<std::uint8_t> arrayHead;       // BinaryArray 3, single, rank 1, up to its Length
  std::vector<std::uint8_t> levelArrayTail;  // after the Length: the element class
  std::vector<std::uint8_t> weaponArrayTail;
  // Game class records after their ObjectId: name, members, types and library.
  std::vector<std::uint8_t> levelClassTail;
  std::vector<std::uint8_t> weaponClassTail;
  std::vector<std::uint8_t> upgradeClassTail;
};

const CanonicalBlocks& Canonical();

}  // namespace fieldops::codec_detail

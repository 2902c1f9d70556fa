/*
 * Assembles, once, the constant byte runs of the .NET binary serialization format (NRBF) that
 * surround the variable data of a saved message. A small appending Block encodes records,
 * integers, strings and member lists, and Build chains those calls using the field tables of the
 * record layouts. Writer and reader share the result through Canonical(), so a change to an id or
 * a field table changes the format on both sides.
 */
#include "core/codec/canonical_blocks.h"

#include <bit>
#include <string_view>

#include "core/codec/record_layouts.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// These ids are baked into the blocks; the canonical reader numbers list elements from 4, straight
// after them.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;

// Appending calls return the Block itself, so they chain; the `bytes` taken at the end of a chain
// is copied out before the temporary Block is destroyed.
class Block {
 public:
  Block& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  Block& Record(RecordType type) { return Byte(static_cast<std::uint8_t>(type)); }
  Block& Int32(std::int32_t value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Least significant byte first, whatever the host's order: 1 becomes 01 00 00 00 and -1
    // becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
  }
  Block& String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits go in each byte, lowest first, with the top bit set while more follow. Length 300
    // gives AC 02: the cast keeps the low byte of 300 | 0x80, and 300 >> 7 is 2.
    while (length >= 0x80) {
      Byte(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }

  // A class's name and member list, as a class record carries them after its ObjectId.
  template <class R, std::size_t N>
  Block& Members(std::string_view className, const std::array<Field<R>, N>& fields) {
    String(className);
    Int32(static_cast<std::int32_t>(N));
    // The format groups by kind and not by member: all names, then all type codes, then the extra
    // type details. Hence three passes over the same fields, which must keep the same order.
    for (const auto& field : fields) String(field.name);
    for (const auto& field : fields) {
      const BinaryType type = field.type == FieldType::String   ? BinaryType::String
                              : field.type == FieldType::Object ? BinaryType::Class
                                                                : BinaryType::Primitive;
      Byte(static_cast<std::uint8_t>(type));
    }
    for (const auto& field : fields) {
      switch (field.type) {
        case FieldType::Boolean: Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean)); break;
        case FieldType::Int32: Byte(static_cast<std::uint8_t>(PrimitiveType::Int32)); break;
        case FieldType::Single: Byte(static_cast<std::uint8_t>(PrimitiveType::Single)); break;
        // A string's type code says everything, so it adds no detail, while an object member names
        // its class and library.
        case FieldType::String: break;
        case FieldType::Object: String(field.className).Int32(kLibraryId); break;
      }
    }
    return *this;
  }

  std::vector<std::uint8_t> bytes;
};

CanonicalBlocks Build() {
  CanonicalBlocks c;
  // After the root id come the header id, -1, and the format version, 1.0.
  c.header = Block().Record(RecordType::SerializedStreamHeader).Int32(kRootId).Int32(-1).Int32(1).Int32(0).bytes;
  c.library = Block().Record(RecordType::BinaryLibrary).Int32(kLibraryId).String(nrbf::kGameLibrary).bytes;
  c.int32Class = Block()
                     .Record(RecordType::SystemClassWithMembersAndTypes)
                     .Int32(kRootId)
                     .Members(nrbf::kInt32Class, kInt32Fields)
                     .bytes;
  // A game class ends with its library id; the system classes around it have none.
  c.settingsClass = Block()
                        .Record(RecordType::ClassWithMembersAndTypes)
                        .Int32(kRootId)
                        .Members(nrbf::kSettingsClass, kSettingsFields)
                        .Int32(kLibraryId)
                        .bytes;
  c.levelListClass = Block()
                         .Record(RecordType::SystemClassWithMembersAndTypes)
                         .Int32(kRootId)
                         .Members(nrbf::kLevelListClass, kLevelListFields)
                         .Record(RecordType::MemberReference)
                         .Int32(kArrayId)
                         .bytes;
  c.weaponListClass = Block()
                          .Record(RecordType::SystemClassWithMembersAndTypes)
                          .Int32(kRootId)
                          .Members(nrbf::kWeaponListClass, kWeaponListFields)
                          .Record(RecordType::MemberReference)
                          .Int32(kArrayId)
                          .bytes;
  // Stops before the array's length, which differs per message; the tail blocks resume right after
  // it.
  c.arrayHead = Block()
                    .Record(RecordType::BinaryArray)
                    .Int32(kArrayId)
                    .Byte(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single))
                    .Int32(1)
                    .bytes;
  c.levelArrayTail =
      Block().Byte(static_cast<std::uint8_t>(BinaryType::Class)).String(nrbf::kLevelClass).Int32(kLibraryId).bytes;
  c.weaponArrayTail =
      Block().Byte(static_cast<std::uint8_t>(BinaryType::Class)).String(nrbf::kWeaponClass).Int32(kLibraryId).bytes;
  // These start after the ObjectId because the id is not the same in every record, above all for
  // upgrades, whose ids depend on the strings before them.
  c.levelClassTail = Block().Members(nrbf::kLevelClass, kLevelFields).Int32(kLibraryId).bytes;
  c.weaponClassTail = Block().Members(nrbf::kWeaponClass, kWeaponFields).Int32(kLibraryId).bytes;
  c.upgradeClassTail = Block().Members(nrbf::kUpgradeClass, kUpgradeFields).Int32(kLibraryId).bytes;
  return c;
}

}  // namespace

const CanonicalBlocks& Canonical() {
  // Built on the first call; initialisation of a local static is thread-safe, and the blocks are
  // const afterwards.
  static const CanonicalBlocks blocks = Build();
  return blocks;
}

}  // namespace fieldops::codec_detail

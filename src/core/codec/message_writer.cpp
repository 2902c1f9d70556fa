#include "core/codec/message_writer.h"

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/codec/record_layouts.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// A repeated string is written once and referenced afterwards, as the reference writer does,
// but only up to this length: a 5-byte reference then never stands for more than 32 decoded
// bytes, which keeps every file we write inside the reader's expansion limit.
constexpr std::size_t kMaxSharedStringBytes = 128;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t value) { out_.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Int32(std::int32_t value) { Raw(std::bit_cast<std::uint32_t>(value)); }
  void Single(float value) { Raw(std::bit_cast<std::uint32_t>(value)); }
  void Boolean(bool value) { Byte(value ? 1 : 0); }

  // Length-prefixed string: the byte count in 7-bit groups, lowest first, then the bytes.
  void String(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::invalid_argument("a string of " + std::to_string(text.size()) +
                                  " bytes is longer than the format allows");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      Byte(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
  }

 private:
  void Raw(std::uint32_t bits) {
    const std::size_t at = out_.size();
    out_.resize(at + 4);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    std::memcpy(out_.data() + at, bytes, 4);
  }

  std::vector<std::uint8_t>& out_;
};

// The strings already written in this message, by text, for references to repeats.
// Open addressing in one allocation: a message holds a few dozen strings.
class StringTable {
 public:
  explicit StringTable(std::size_t expected) : expected_(expected) {}

  // The id of an earlier equal string, or 0 when there is none (ids start at 1).
  std::int32_t Find(std::string_view text) const {
    if (slots_.empty()) return 0;
    for (std::size_t i = Home(text);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.id == 0) return 0;
      if (slot.text == text) return slot.id;
    }
  }

  void Add(std::string_view text, std::int32_t id) {
    if (slots_.empty()) {
      std::size_t capacity = 16;
      while (capacity < expected_ * 2) capacity *= 2;
      slots_.resize(capacity);
    }
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Place(text, id);
    ++count_;
  }

 private:
  struct Slot {
    std::string_view text;
    std::int32_t id = 0;
  };

  std::size_t Home(std::string_view text) const { return std::hash<std::string_view>{}(text) & (slots_.size() - 1); }

  void Place(std::string_view text, std::int32_t id) {
    std::size_t i = Home(text);
    while (slots_[i].id != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = {text, id};
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.id != 0) Place(slot.text, slot.id);
    }
  }

  std::size_t expected_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// One message being written: the byte sink, the id counter and the strings met so far.
class Message {
 public:
  Message(std::vector<std::uint8_t>& out, std::size_t expectedStrings) : w_(out), strings_(expectedStrings) {}

  ByteWriter& bytes() { return w_; }
  std::int32_t NextId() { return next_id_++; }

  // RootId 1, HeaderId -1, version 1.0.
  void Header() {
    w_.Record(RecordType::SerializedStreamHeader);
    w_.Int32(kRootId);
    w_.Int32(-1);
    w_.Int32(1);
    w_.Int32(0);
    next_id_ = kRootId + 1;
  }

  // The game library takes the next id; every message that names it has only the root before.
  void Library() {
    const std::int32_t id = NextId();
    if (id != kLibraryId) throw std::logic_error("the game library must follow the root");
    w_.Record(RecordType::BinaryLibrary);
    w_.Int32(id);
    w_.String(nrbf::kGameLibrary);
  }

  // A class record with its member names and types; `library` is set for game classes.
  template <class R, std::size_t N>
  void ClassRecord(std::int32_t id, std::string_view className, const std::array<Field<R>, N>& fields,
                   bool inGameLibrary) {
    w_.Record(inGameLibrary ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
    w_.Int32(id);
    w_.String(className);
    w_.Int32(static_cast<std::int32_t>(N));
    for (const auto& field : fields) w_.String(field.name);
    for (const auto& field : fields) w_.Byte(static_cast<std::uint8_t>(WireType(field.type)));
    for (const auto& field : fields) {
      switch (field.type) {
        case FieldType::Boolean: w_.Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean)); break;
        case FieldType::Int32: w_.Byte(static_cast<std::uint8_t>(PrimitiveType::Int32)); break;
        case FieldType::Single: w_.Byte(static_cast<std::uint8_t>(PrimitiveType::Single)); break;
        case FieldType::String: break;
        case FieldType::Object:
          w_.String(field.className);
          w_.Int32(kLibraryId);
          break;
      }
    }
    if (inGameLibrary) w_.Int32(kLibraryId);
  }

  void ClassWithId(std::int32_t id, std::int32_t metadataId) {
    w_.Record(RecordType::ClassWithId);
    w_.Int32(id);
    w_.Int32(metadataId);
  }

  // The values of a record's primitive and string members; object members are written by
  // `object(index)`, which the caller supplies because only it knows what they refer to.
  template <class R, std::size_t N, class ObjectMember>
  void Values(const R& record, const std::array<Field<R>, N>& fields, ObjectMember&& object) {
    for (std::size_t i = 0; i < N; ++i) {
      const Field<R>& field = fields[i];
      switch (field.type) {
        case FieldType::Boolean: w_.Boolean(record.*field.boolean); break;
        case FieldType::Int32: w_.Int32(record.*field.int32); break;
        case FieldType::Single: w_.Single(record.*field.single); break;
        case FieldType::String: StringValue(record.*field.string); break;
        case FieldType::Object: object(i); break;
      }
    }
  }

  void Reference(std::int32_t id) {
    w_.Record(RecordType::MemberReference);
    w_.Int32(id);
  }

  void Null() { w_.Record(RecordType::ObjectNull); }

  // Consecutive null entries as one record.
  void NullRun(std::int64_t count) {
    if (count <= 0) return;
    if (count == 1) {
      w_.Record(RecordType::ObjectNull);
    } else if (count <= 255) {
      w_.Record(RecordType::ObjectNullMultiple256);
      w_.Byte(static_cast<std::uint8_t>(count));
    } else {
      w_.Record(RecordType::ObjectNullMultiple);
      w_.Int32(static_cast<std::int32_t>(count));
    }
  }

  void End() { w_.Record(RecordType::MessageEnd); }

 private:
  static BinaryType WireType(FieldType type) {
    switch (type) {
      case FieldType::String: return BinaryType::String;
      case FieldType::Object: return BinaryType::Class;
      default: return BinaryType::Primitive;
    }
  }

  // Every string occurrence takes the next id. The reference writer hands a repeated string an
  // id of its own before it finds the earlier copy and writes a reference instead, so that id
  // goes unused; doing the same keeps our ids, and so our bytes, the same as its.
  void StringValue(const std::optional<std::string>& text) {
    if (!text) {
      Null();
      return;
    }
    const std::int32_t id = NextId();
    const bool shareable = text->size() <= kMaxSharedStringBytes;
    if (shareable) {
      if (const std::int32_t earlier = strings_.Find(*text); earlier != 0) {
        Reference(earlier);
        return;
      }
    }
    w_.Record(RecordType::BinaryObjectString);
    w_.Int32(id);
    w_.String(*text);
    if (shareable) strings_.Add(*text, id);
  }

  ByteWriter w_;
  StringTable strings_;
  std::int32_t next_id_ = kRootId;
};

// Appends a whole message or nothing: a failure part way restores `out`.
template <class WriteFn>
void Append(std::vector<std::uint8_t>& out, WriteFn&& write) {
  const std::size_t before = out.size();
  try {
    write();
  } catch (...) {
    out.resize(before);
    throw;
  }
}

std::int32_t CheckedCapacity(std::size_t size, const ListShape& shape) {
  if (size > static_cast<std::size_t>(kMaxListRecords)) {
    throw std::invalid_argument("a list of " + std::to_string(size) + " records is longer than the " +
                                std::to_string(kMaxListRecords) + " a save file may hold");
  }
  const auto count = static_cast<std::int32_t>(size);
  const std::int32_t capacity = shape.capacity.value_or(count);
  if (capacity < count) {
    throw std::invalid_argument("list capacity " + std::to_string(capacity) + " is smaller than its " +
                                std::to_string(count) + " records");
  }
  return capacity;
}

// Root list, its element array and the array's entries; returns the first element's id.
template <std::size_t N>
std::int32_t ListFrame(Message& m, std::string_view listClass, const std::array<Field<ListRecord>, N>& listFields,
                       std::string_view elementClass, std::int32_t count, std::int32_t capacity,
                       std::int32_t version) {
  m.Header();
  m.Library();
  m.ClassRecord(kRootId, listClass, listFields, false);
  const std::int32_t arrayId = m.NextId();
  const ListRecord list{count, version};
  m.Values(list, listFields, [&](std::size_t) { m.Reference(arrayId); });

  ByteWriter& w = m.bytes();
  w.Record(RecordType::BinaryArray);
  w.Int32(arrayId);
  w.Byte(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
  w.Int32(1);  // rank
  w.Int32(capacity);
  w.Byte(static_cast<std::uint8_t>(BinaryType::Class));
  w.String(elementClass);
  w.Int32(kLibraryId);
  const std::int32_t firstElement = m.NextId();
  for (std::int32_t i = 0; i < count; ++i) {
    if (i > 0) m.NextId();
    m.Reference(firstElement + i);
  }
  m.NullRun(static_cast<std::int64_t>(capacity) - count);
  return firstElement;
}

}  // namespace

void WriteSettingsMessage(std::vector<std::uint8_t>& out, const SettingsValues& settings) {
  Append(out, [&] {
    Message m(out, 0);
    m.Header();
    m.Library();
    m.ClassRecord(kRootId, nrbf::kSettingsClass, kSettingsFields, true);
    m.Values(settings, kSettingsFields, [](std::size_t) {});
    m.End();
  });
}

void WriteInt32Message(std::vector<std::uint8_t>& out, std::int32_t value) {
  Append(out, [&] {
    Message m(out, 0);
    m.Header();
    m.ClassRecord(kRootId, nrbf::kInt32Class, kInt32Fields, false);
    m.Values(BoxedInt32{value}, kInt32Fields, [](std::size_t) {});
    m.End();
  });
}

void WriteLevelListMessage(std::vector<std::uint8_t>& out, RecordSequence<LevelDetails> levels, ListShape shape) {
  const std::int32_t capacity = CheckedCapacity(levels.count, shape);
  const auto count = static_cast<std::int32_t>(levels.count);
  Append(out, [&] {
    out.reserve(out.size() + 400 + levels.count * 64);
    Message m(out, levels.count);
    const std::int32_t first = ListFrame(m, nrbf::kLevelListClass, kLevelListFields, nrbf::kLevelClass, count,
                                         capacity, shape.version);
    for (std::int32_t i = 0; i < count; ++i) {
      if (i == 0) {
        m.ClassRecord(first, nrbf::kLevelClass, kLevelFields, true);
      } else {
        m.ClassWithId(first + i, first);
      }
      m.Values(levels[static_cast<std::size_t>(i)], kLevelFields, [](std::size_t) {});
    }
    m.End();
  });
}

void WriteWeaponListMessage(std::vector<std::uint8_t>& out, RecordSequence<Weapon> weapons, ListShape shape) {
  const std::int32_t capacity = CheckedCapacity(weapons.count, shape);
  const auto count = static_cast<std::int32_t>(weapons.count);
  Append(out, [&] {
    out.reserve(out.size() + 1000 + weapons.count * 160);
    Message m(out, weapons.count * 2);
    const std::int32_t first = ListFrame(m, nrbf::kWeaponListClass, kWeaponListFields, nrbf::kWeaponClass, count,
                                         capacity, shape.version);
    // Upgrade records are queued behind the weapons, with the ids handed out as each weapon
    // is written.
    std::vector<std::pair<std::int32_t, const WeaponUpgradeSettings*>> upgrades;
    upgrades.reserve(weapons.count);
    for (std::int32_t i = 0; i < count; ++i) {
      const Weapon& weapon = weapons[static_cast<std::size_t>(i)];
      if (i == 0) {
        m.ClassRecord(first, nrbf::kWeaponClass, kWeaponFields, true);
      } else {
        m.ClassWithId(first + i, first);
      }
      m.Values(weapon, kWeaponFields, [&](std::size_t) {
        if (!weapon.weaponUpgradeSettings) {
          m.Null();
          return;
        }
        const std::int32_t id = m.NextId();
        upgrades.emplace_back(id, &*weapon.weaponUpgradeSettings);
        m.Reference(id);
      });
    }
    for (std::size_t k = 0; k < upgrades.size(); ++k) {
      if (k == 0) {
        m.ClassRecord(upgrades[k].first, nrbf::kUpgradeClass, kUpgradeFields, true);
      } else {
        m.ClassWithId(upgrades[k].first, upgrades[0].first);
      }
      m.Values(*upgrades[k].second, kUpgradeFields, [](std::size_t) {});
    }
    m.End();
  });
}

}  // namespace fieldops::codec_detail

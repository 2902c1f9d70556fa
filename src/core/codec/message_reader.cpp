#include "core/codec/message_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/record_layouts.h"
#include "core/codec/utf8_text.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Decoded records may take at most this much memory: strings shared by reference and records
// listed more than once could otherwise make a small message expand without bound.
constexpr std::size_t kExpansionBase = 64 * 1024;
constexpr std::size_t kExpansionFactor = 32;
constexpr std::size_t kMaxKnownFields = 17;
constexpr int kMaxArrayRank = 32;

// The classes whose objects become records; everything else is read and dropped.
enum class KnownClass : std::uint8_t { None, Settings, Level, Weapon, Upgrade, LevelList, WeaponList, Int32 };

std::string_view ClassLabel(KnownClass known) {
  switch (known) {
    case KnownClass::Settings: return nrbf::kSettingsClass;
    case KnownClass::Level: return nrbf::kLevelClass;
    case KnownClass::Weapon: return nrbf::kWeaponClass;
    case KnownClass::Upgrade: return nrbf::kUpgradeClass;
    case KnownClass::LevelList: return "List<LevelDetails>";
    case KnownClass::WeaponList: return "List<Weapon>";
    case KnownClass::Int32: return nrbf::kInt32Class;
    case KnownClass::None: break;
  }
  return "unknown class";
}

std::string_view RootLabel(SaveRootKind kind) {
  switch (kind) {
    case SaveRootKind::Settings: return "a SettingsValues record";
    case SaveRootKind::Levels: return "a list of LevelDetails";
    case SaveRootKind::Weapons: return "a list of Weapon";
    case SaveRootKind::Int32: return "a boxed Int32";
  }
  return "?";
}

// A name taken from the input, fit for an error message: at most 80 characters, bytes outside
// printable ASCII as \xNN.
std::string Printable(std::string_view raw) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "'";
  for (std::size_t i = 0; i < raw.size() && i < 80; ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
      text.push_back(static_cast<char>(c));
    } else {
      text += "\\x";
      text.push_back(kHex[c >> 4]);
      text.push_back(kHex[c & 15]);
    }
  }
  if (raw.size() > 80) text += "...";
  return text + "'";
}

std::string Hex(std::uint8_t b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("0x") + kHex[b >> 4] + kHex[b & 15];
}

std::string_view PrimitiveName(std::uint8_t code) {
  switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "";
}

// Fixed size of a primitive value; 0 for the variable-length ones (Char, Decimal).
std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

// A member's name, type and where it goes, read from a class record.
struct FieldInfo {
  std::string_view name;
  FieldType type;
  std::string_view className;
};

template <class R, std::size_t N>
constexpr std::array<FieldInfo, N> Infos(const std::array<Field<R>, N>& fields) {
  std::array<FieldInfo, N> infos{};
  for (std::size_t i = 0; i < N; ++i) infos[i] = {fields[i].name, fields[i].type, fields[i].className};
  return infos;
}

constexpr auto kSettingsInfos = Infos(kSettingsFields);
constexpr auto kLevelInfos = Infos(kLevelFields);
constexpr auto kWeaponInfos = Infos(kWeaponFields);
constexpr auto kUpgradeInfos = Infos(kUpgradeFields);
constexpr auto kLevelListInfos = Infos(kLevelListFields);
constexpr auto kWeaponListInfos = Infos(kWeaponListFields);
constexpr auto kInt32Infos = Infos(kInt32Fields);

std::span<const FieldInfo> FieldsOf(KnownClass known) {
  switch (known) {
    case KnownClass::Settings: return kSettingsInfos;
    case KnownClass::Level: return kLevelInfos;
    case KnownClass::Weapon: return kWeaponInfos;
    case KnownClass::Upgrade: return kUpgradeInfos;
    case KnownClass::LevelList: return kLevelListInfos;
    case KnownClass::WeaponList: return kWeaponListInfos;
    case KnownClass::Int32: return kInt32Infos;
    case KnownClass::None: break;
  }
  return {};
}

// Object ids to table indices. Ids are any Int32 and need not be consecutive; open addressing
// keeps lookups constant and the whole table in one allocation.
class IdTable {
 public:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  const std::uint32_t* Find(std::int32_t key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.value == kNone) return nullptr;
      if (slot.key == key) return &slot.value;
    }
  }

  // Enters key -> value; returns the earlier value when the key is already there.
  const std::uint32_t* Insert(std::int32_t key, std::uint32_t value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(key);
    for (; slots_[i].value != kNone; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return &slots_[i].value;
    }
    slots_[i] = {key, value};
    ++count_;
    return nullptr;
  }

 private:
  struct Slot {
    std::int32_t key = 0;
    std::uint32_t value = kNone;
  };

  std::size_t Home(std::int32_t key) const {
    const std::uint32_t h = static_cast<std::uint32_t>(key) * 0x9E3779B1u;
    return (h ^ (h >> 15)) & (slots_.size() - 1);
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.value == kNone) continue;
      std::size_t i = Home(slot.key);
      while (slots_[i].value != kNone) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

struct Member {
  BinaryType type;
  PrimitiveType primitive;
  std::int8_t field;  // index into the known class's fields, or -1 when the member is dropped
};

struct Layout {
  KnownClass known;
  std::uint32_t firstMember;
  std::uint32_t memberCount;
  std::string_view className;
};

enum class ObjectKind : std::uint8_t { Class, String, Array, Other };

struct Object {
  std::int32_t id = 0;
  ObjectKind kind = ObjectKind::Other;
  KnownClass known = KnownClass::None;  // a class object's class; an array's element class
  bool ownsLayout = false;              // its record carried the member list
  bool visiting = false;                // on the path being turned into records
  std::uint32_t layout = 0;
  std::uint32_t first = 0;   // class: first slot; string: offset of its bytes; array: first entry
  std::uint32_t count = 0;   // slots, string bytes or entries
  std::int32_t length = 0;   // array: the declared Length
  std::uint32_t offset = 0;  // start of its record
};

// One value of a known member: the value itself, a null, or the id of a string or object.
enum class SlotKind : std::uint8_t { Value, Null, Reference, Primitive };
struct Slot {
  std::uint8_t field = 0;
  SlotKind kind = SlotKind::Null;
  std::uint32_t bits = 0;
  std::uint32_t offset = 0;
};

// One run of entries of an array that can back a list.
enum class EntryKind : std::uint8_t { Reference, Nulls, Primitive };
struct Entry {
  EntryKind kind;
  std::int32_t value;  // the id referred to, or the number of nulls
  std::uint32_t offset;
};

class Reader {
 public:
  Reader(std::span<const std::uint8_t> data, std::size_t start)
      : bytes_(data.subspan(start, std::min<std::size_t>(data.size() - start, std::numeric_limits<std::uint32_t>::max()))),
        base_(start) {}

  SaveRoot Read(std::optional<SaveRootKind> expected) {
    ReadRecords();
    return Root(expected);
  }

  std::size_t end() const { return base_ + pos_; }

 private:
  // ---- bytes ----

  [[noreturn]] void Fail(std::string reason, std::size_t at) const { throw CodecError(std::move(reason), base_ + at); }

  std::size_t Left() const { return bytes_.size() - pos_; }

  void Need(std::size_t n, std::string_view what) const {
    if (Left() < n) Fail("truncated " + std::string(what), pos_);
  }

  std::uint8_t U8(std::string_view what) {
    Need(1, what);
    return bytes_[pos_++];
  }

  std::uint32_t U32(std::string_view what) {
    Need(4, what);
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += 4;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }

  std::int32_t I32(std::string_view what) { return std::bit_cast<std::int32_t>(U32(what)); }

  void Skip(std::size_t n, std::string_view what) {
    Need(n, what);
    pos_ += n;
  }

  // A length-prefixed string; a length that cannot fit in the bytes left fails at once.
  std::string_view Text(std::string_view what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (Left() == 0) Fail("truncated " + std::string(what) + " length", at);
      const std::uint8_t b = bytes_[pos_++];
      if (shift == 28 && b > 0x07) Fail("invalid " + std::string(what) + " length", at);
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Left()) {
      Fail("truncated " + std::string(what) + " (" + std::to_string(length) + " bytes declared, " +
               std::to_string(Left()) + " left)",
           at);
    }
    const auto* p = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += length;
    return {p, length};
  }

  PrimitiveType Primitive(std::string_view what) {
    const std::size_t at = pos_;
    const std::uint8_t code = U8(what);
    if (code == 0 || code == 4 || code > static_cast<std::uint8_t>(PrimitiveType::UInt64)) {
      Fail("invalid primitive type " + std::to_string(code) + " in " + std::string(what), at);
    }
    return static_cast<PrimitiveType>(code);
  }

  void SkipPrimitive(PrimitiveType type) {
    if (const std::size_t size = PrimitiveSize(type); size != 0) {
      Skip(size, "primitive value");
    } else if (type == PrimitiveType::Decimal) {
      Text("Decimal value");
    } else {  // Char: one UTF-8 sequence
      const std::size_t at = pos_;
      const std::uint8_t lead = U8("Char value");
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
      if (length == 0) Fail("invalid Char value", at);
      Skip(length - 1, "Char value");
    }
  }

  void SkipPrimitives(PrimitiveType type, std::int64_t count) {
    const std::size_t size = PrimitiveSize(type);
    const std::size_t least = size == 0 ? 1 : size;
    if (static_cast<std::uint64_t>(count) > Left() / least) {
      Fail("truncated array of " + std::to_string(count) + " " +
               std::string(PrimitiveName(static_cast<std::uint8_t>(type))) + " values",
           pos_);
    }
    if (size != 0) {
      pos_ += static_cast<std::size_t>(count) * size;
      return;
    }
    for (std::int64_t i = 0; i < count; ++i) SkipPrimitive(type);
  }

  // ---- records ----

  void ReadRecords() {
    if (Left() == 0) Fail("end of data where a message should start", pos_);
    const std::uint8_t first = U8("stream header");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail("expected a stream header, found record type " + Hex(first), 0);
    }
    root_id_ = I32("stream header");
    I32("stream header");  // HeaderId: not used by this format
    const std::size_t versionAt = pos_;
    const std::int32_t major = I32("stream header");
    const std::int32_t minor = I32("stream header");
    if (major != 1 || minor != 0) {
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), versionAt);
    }
    for (;;) {
      const std::size_t at = pos_;
      if (Left() == 0) Fail("truncated message: data ends before MessageEnd", at);
      const std::uint8_t type = bytes_[pos_++];
      switch (static_cast<RecordType>(type)) {
        case RecordType::MessageEnd: return;
        case RecordType::BinaryLibrary: ReadLibrary(at); break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: ReadObject(static_cast<RecordType>(type), at, 0); break;
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
        case RecordType::MemberPrimitiveTyped: Fail("value record " + Hex(type) + " outside any object", at);
        default: FailRecord(type, at);
      }
    }
  }

  [[noreturn]] void FailRecord(std::uint8_t type, std::size_t at) const {
    switch (static_cast<RecordType>(type)) {
      case RecordType::SerializedStreamHeader: Fail("stream header inside a message", at);
      case RecordType::MessageEnd: Fail("MessageEnd inside an object", at);
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers: Fail("unsupported record type " + Hex(type) + " (class without member types)", at);
      case RecordType::MethodCall:
      case RecordType::MethodReturn: Fail("unsupported record type " + Hex(type) + " (remote method call)", at);
      default: Fail("unknown record type " + Hex(type), at);
    }
  }

  void ReadLibrary(std::size_t at) {
    const std::int32_t id = I32("BinaryLibrary record");
    const std::string_view name = Text("library name");
    if (libraries_.Insert(id, static_cast<std::uint32_t>(library_names_.size())) != nullptr) {
      Fail("library id " + std::to_string(id) + " defined twice", at);
    }
    library_names_.push_back(name);
  }

  std::string_view LibraryName(std::int32_t id, std::size_t at) const {
    const std::uint32_t* index = libraries_.Find(id);
    if (index == nullptr) Fail("undefined library id " + std::to_string(id), at);
    return library_names_[*index];
  }

  std::uint32_t Register(const Object& object) {
    const auto index = static_cast<std::uint32_t>(objects_.size());
    if (const std::uint32_t* earlier = ids_.Insert(object.id, index); earlier != nullptr) {
      Fail("object id " + std::to_string(object.id) + " defined twice (first at offset " +
               std::to_string(base_ + objects_[*earlier].offset) + ")",
           object.offset);
    }
    objects_.push_back(object);
    return index;
  }

  // Any record that defines an object; returns its id.
  std::int32_t ReadObject(RecordType type, std::size_t at, int depth) {
    if (depth > kMaxObjectNesting) Fail("objects nested more than " + std::to_string(kMaxObjectNesting) + " deep", at);
    switch (type) {
      case RecordType::ClassWithId: return ReadClassWithId(at, depth);
      case RecordType::SystemClassWithMembersAndTypes: return ReadClassRecord(true, at, depth);
      case RecordType::ClassWithMembersAndTypes: return ReadClassRecord(false, at, depth);
      case RecordType::BinaryObjectString: {
        Object string;
        string.id = I32("BinaryObjectString record");
        const std::string_view text = Text("string");
        string.kind = ObjectKind::String;
        string.first = static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(text.data()) - bytes_.data());
        string.count = static_cast<std::uint32_t>(text.size());
        string.offset = static_cast<std::uint32_t>(at);
        Register(string);
        return string.id;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(at, depth);
      case RecordType::ArraySinglePrimitive: {
        Object array{.id = I32("ArraySinglePrimitive record"), .offset = static_cast<std::uint32_t>(at)};
        const std::int32_t length = Length();
        const PrimitiveType element = Primitive("array element type");
        Register(array);
        SkipPrimitives(element, length);
        return array.id;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        Object array{.id = I32("array record"), .offset = static_cast<std::uint32_t>(at)};
        const std::int32_t length = Length();
        Register(array);
        ReadEntries(length, nullptr, depth);
        return array.id;
      }
      default: FailRecord(static_cast<std::uint8_t>(type), at);
    }
  }

  std::int32_t Length() {
    const std::size_t at = pos_;
    const std::int32_t length = I32("array length");
    if (length < 0) Fail("negative array length " + std::to_string(length), at);
    return length;
  }

  KnownClass Classify(std::string_view name, bool system, std::string_view library) const {
    if (system) {
      if (name == nrbf::kLevelListClass) return KnownClass::LevelList;
      if (name == nrbf::kWeaponListClass) return KnownClass::WeaponList;
      if (name == nrbf::kInt32Class) return KnownClass::Int32;
      return KnownClass::None;
    }
    if (library != nrbf::kGameLibrary) return KnownClass::None;
    if (name == nrbf::kSettingsClass) return KnownClass::Settings;
    if (name == nrbf::kLevelClass) return KnownClass::Level;
    if (name == nrbf::kWeaponClass) return KnownClass::Weapon;
    if (name == nrbf::kUpgradeClass) return KnownClass::Upgrade;
    return KnownClass::None;
  }

  // The additional type information of a member or array element.
  struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
    std::string_view className;
    std::string_view library;
  };

  BinaryType ReadBinaryType(std::string_view what) {
    const std::size_t at = pos_;
    const std::uint8_t code = U8(what);
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      Fail("unknown member type code " + std::to_string(code), at);
    }
    return static_cast<BinaryType>(code);
  }

  void ReadTypeDetails(TypeInfo& info) {
    switch (info.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: info.primitive = Primitive("member type information"); break;
      case BinaryType::SystemClass: info.className = Text("class name"); break;
      case BinaryType::Class: {
        info.className = Text("class name");
        const std::size_t at = pos_;
        info.library = LibraryName(I32("class type information"), at);
        break;
      }
      default: break;
    }
  }

  static std::string Describe(const TypeInfo& info) {
    switch (info.type) {
      case BinaryType::Primitive: return std::string(PrimitiveName(static_cast<std::uint8_t>(info.primitive)));
      case BinaryType::String: return "String";
      case BinaryType::Object: return "Object";
      case BinaryType::SystemClass: return "system class " + Printable(info.className);
      case BinaryType::Class: return "class " + Printable(info.className);
      case BinaryType::ObjectArray: return "Object[]";
      case BinaryType::StringArray: return "String[]";
      case BinaryType::PrimitiveArray:
        return std::string(PrimitiveName(static_cast<std::uint8_t>(info.primitive))) + "[]";
    }
    return "?";
  }

  static bool Fits(const FieldInfo& field, const TypeInfo& info) {
    switch (field.type) {
      case FieldType::Boolean:
        return info.type == BinaryType::Primitive && info.primitive == PrimitiveType::Boolean;
      case FieldType::Int32: return info.type == BinaryType::Primitive && info.primitive == PrimitiveType::Int32;
      case FieldType::Single: return info.type == BinaryType::Primitive && info.primitive == PrimitiveType::Single;
      case FieldType::String: return info.type == BinaryType::String;
      case FieldType::Object:
        return info.type == BinaryType::Class && info.className == field.className && info.library == nrbf::kGameLibrary;
    }
    return false;
  }

  static std::string_view Expected(const FieldInfo& field) {
    switch (field.type) {
      case FieldType::Boolean: return "Boolean";
      case FieldType::Int32: return "Int32";
      case FieldType::Single: return "Single";
      case FieldType::String: return "String";
      case FieldType::Object: return field.className;
    }
    return "?";
  }

  // ClassWithMembersAndTypes or its system form: the member list, then the values.
  std::int32_t ReadClassRecord(bool system, std::size_t at, int depth) {
    Object object;
    object.id = I32("class record");
    object.offset = static_cast<std::uint32_t>(at);
    const std::string_view className = Text("class name");
    const std::size_t countAt = pos_;
    const std::int32_t count = I32("member count");
    if (count < 0) Fail("negative member count " + std::to_string(count), countAt);
    // Every member takes at least a name length and a type code.
    if (static_cast<std::size_t>(count) > Left() / 2) {
      Fail("truncated class record: member count " + std::to_string(count) + " cannot fit in the " +
               std::to_string(Left()) + " bytes left",
           countAt);
    }
    names_.clear();
    infos_.clear();
    for (std::int32_t i = 0; i < count; ++i) names_.push_back(Text("member name"));
    const std::size_t typesAt = pos_;
    for (std::int32_t i = 0; i < count; ++i) {
      TypeInfo info;
      info.type = ReadBinaryType("member type");
      infos_.push_back(info);
    }
    for (TypeInfo& info : infos_) ReadTypeDetails(info);
    std::string_view library;
    if (!system) {
      const std::size_t libraryAt = pos_;
      library = LibraryName(I32("class record"), libraryAt);
    }

    const KnownClass known = Classify(className, system, library);
    const std::span<const FieldInfo> fields = FieldsOf(known);
    const auto firstMember = static_cast<std::uint32_t>(members_.size());
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      Member member{infos_[i].type, infos_[i].primitive, -1};
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].name != names_[i]) continue;
        if ((seen >> f & 1u) != 0) {
          Fail("member " + Printable(names_[i]) + " appears twice in " + std::string(ClassLabel(known)), at);
        }
        if (!Fits(fields[f], infos_[i])) {
          Fail("member " + Printable(names_[i]) + " of " + std::string(ClassLabel(known)) + " is " +
                   Describe(infos_[i]) + " on the wire, expected " + std::string(Expected(fields[f])),
               typesAt + i);
        }
        seen |= 1u << f;
        member.field = static_cast<std::int8_t>(f);
        break;
      }
      members_.push_back(member);
    }
    object.kind = ObjectKind::Class;
    object.known = known;
    object.ownsLayout = true;
    object.layout = static_cast<std::uint32_t>(layouts_.size());
    layouts_.push_back({known, firstMember, static_cast<std::uint32_t>(count), className});
    const std::uint32_t index = Register(object);
    ReadValues(index, depth);
    return object.id;
  }

  std::int32_t ReadClassWithId(std::size_t at, int depth) {
    Object object;
    object.id = I32("ClassWithId record");
    object.offset = static_cast<std::uint32_t>(at);
    const std::size_t metadataAt = pos_;
    const std::int32_t metadataId = I32("ClassWithId record");
    const std::uint32_t* owner = ids_.Find(metadataId);
    if (owner == nullptr || !objects_[*owner].ownsLayout) {
      Fail("ClassWithId refers to metadata id " + std::to_string(metadataId) + ", which no earlier class record defines",
           metadataAt);
    }
    object.kind = ObjectKind::Class;
    object.layout = objects_[*owner].layout;
    object.known = layouts_[object.layout].known;
    const std::uint32_t index = Register(object);
    ReadValues(index, depth);
    return object.id;
  }

  // The member values of a class object, in member order. Values of known members are kept;
  // the others are read by their declared type and dropped.
  void ReadValues(std::uint32_t index, int depth) {
    const Layout layout = layouts_[objects_[index].layout];  // a copy: nested objects add layouts
    std::array<Slot, kMaxKnownFields> kept{};
    std::size_t keptCount = 0;
    for (std::uint32_t k = 0; k < layout.memberCount; ++k) {
      const Member member = members_[layout.firstMember + k];
      const auto at = static_cast<std::uint32_t>(pos_);
      if (member.type == BinaryType::Primitive) {
        if (member.field < 0) {
          SkipPrimitive(member.primitive);
          continue;
        }
        std::uint32_t bits = 0;
        if (member.primitive == PrimitiveType::Boolean) {
          bits = U8("Boolean value") != 0 ? 1 : 0;
        } else {
          bits = U32(member.primitive == PrimitiveType::Int32 ? "Int32 value" : "Single value");
        }
        kept[keptCount++] = {static_cast<std::uint8_t>(member.field), SlotKind::Value, bits, at};
        continue;
      }
      const Slot value = ReadValueRecord(depth);
      if (member.field < 0) continue;
      if (value.kind == SlotKind::Primitive) {
        Fail("member '" + std::string(FieldsOf(layout.known)[static_cast<std::size_t>(member.field)].name) +
                 "' holds a primitive value where a reference was declared",
             at);
      }
      kept[keptCount] = value;
      kept[keptCount++].field = static_cast<std::uint8_t>(member.field);
    }
    Object& object = objects_[index];
    object.first = static_cast<std::uint32_t>(slots_.size());
    object.count = static_cast<std::uint32_t>(keptCount);
    slots_.insert(slots_.end(), kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(keptCount));
  }

  // The value of a member whose declared type is not primitive: a reference, a null, or an
  // object or string written in place.
  Slot ReadValueRecord(int depth) {
    for (;;) {
      const std::size_t at = pos_;
      const std::uint8_t type = U8("member value");
      const auto offset = static_cast<std::uint32_t>(at);
      switch (static_cast<RecordType>(type)) {
        case RecordType::MemberReference: {
          const std::int32_t id = I32("MemberReference record");
          return {0, SlotKind::Reference, std::bit_cast<std::uint32_t>(id), offset};
        }
        case RecordType::ObjectNull: return {0, SlotKind::Null, 0, offset};
        case RecordType::BinaryLibrary: ReadLibrary(at); continue;
        case RecordType::MemberPrimitiveTyped: SkipPrimitive(Primitive("MemberPrimitiveTyped record")); return {0, SlotKind::Primitive, 0, offset};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: Fail("run of null entries outside an array", at);
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
          const std::int32_t id = ReadObject(static_cast<RecordType>(type), at, depth + 1);
          return {0, SlotKind::Reference, std::bit_cast<std::uint32_t>(id), offset};
        }
        default: FailRecord(type, at);
      }
    }
  }

  std::int32_t ReadBinaryArray(std::size_t at, int depth) {
    Object array;
    array.id = I32("BinaryArray record");
    array.offset = static_cast<std::uint32_t>(at);
    const std::size_t shapeAt = pos_;
    const std::uint8_t shape = U8("BinaryArray record");
    if (shape > static_cast<std::uint8_t>(nrbf::BinaryArrayType::RectangularOffset)) {
      Fail("unknown array shape " + std::to_string(shape), shapeAt);
    }
    const std::size_t rankAt = pos_;
    const std::int32_t rank = I32("BinaryArray record");
    if (rank < 1 || rank > kMaxArrayRank) Fail("array rank " + std::to_string(rank) + " out of range", rankAt);
    std::int64_t total = 1;
    for (std::int32_t r = 0; r < rank; ++r) {
      const std::size_t lengthAt = pos_;
      const std::int32_t length = Length();
      total *= length;
      if (total > std::numeric_limits<std::int32_t>::max()) Fail("array of more than 2^31 - 1 entries", lengthAt);
    }
    const bool offsetShape = shape >= static_cast<std::uint8_t>(nrbf::BinaryArrayType::SingleOffset);
    if (offsetShape) Skip(static_cast<std::size_t>(rank) * 4, "array lower bounds");
    TypeInfo element;
    element.type = ReadBinaryType("array element type");
    ReadTypeDetails(element);

    array.length = static_cast<std::int32_t>(total);
    const bool listBacking = shape == static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single) && rank == 1 &&
                             element.type == BinaryType::Class && element.library == nrbf::kGameLibrary;
    if (listBacking && element.className == nrbf::kLevelClass) array.known = KnownClass::Level;
    if (listBacking && element.className == nrbf::kWeaponClass) array.known = KnownClass::Weapon;
    array.kind = array.known == KnownClass::None ? ObjectKind::Other : ObjectKind::Array;
    const std::uint32_t index = Register(array);
    if (element.type == BinaryType::Primitive) {
      SkipPrimitives(element.primitive, total);
      return array.id;
    }
    if (array.kind == ObjectKind::Other) {
      ReadEntries(total, nullptr, depth);
      return array.id;
    }
    std::vector<Entry> entries;  // local: entries of arrays nested inside these go elsewhere
    ReadEntries(total, &entries, depth);
    objects_[index].first = static_cast<std::uint32_t>(entries_.size());
    objects_[index].count = static_cast<std::uint32_t>(entries.size());
    entries_.insert(entries_.end(), entries.begin(), entries.end());
    return array.id;
  }

  // `total` entries of an array of references; consecutive nulls may come as one run record.
  void ReadEntries(std::int64_t total, std::vector<Entry>* keep, int depth) {
    std::int64_t filled = 0;
    while (filled < total) {
      const std::size_t at = pos_;
      const std::uint8_t type = U8("array entry");
      const auto offset = static_cast<std::uint32_t>(at);
      std::int64_t nulls = 0;
      switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull: nulls = 1; break;
        case RecordType::ObjectNullMultiple256: nulls = U8("ObjectNullMultiple256 record"); break;
        case RecordType::ObjectNullMultiple: nulls = I32("ObjectNullMultiple record"); break;
        case RecordType::BinaryLibrary: ReadLibrary(at); continue;
        case RecordType::MemberReference: {
          const std::int32_t id = I32("MemberReference record");
          if (keep != nullptr) keep->push_back({EntryKind::Reference, id, offset});
          ++filled;
          continue;
        }
        case RecordType::MemberPrimitiveTyped:
          SkipPrimitive(Primitive("MemberPrimitiveTyped record"));
          if (keep != nullptr) keep->push_back({EntryKind::Primitive, 0, offset});
          ++filled;
          continue;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
          const std::int32_t id = ReadObject(static_cast<RecordType>(type), at, depth + 1);
          if (keep != nullptr) keep->push_back({EntryKind::Reference, id, offset});
          ++filled;
          continue;
        }
        default: FailRecord(type, at);
      }
      if (nulls < 1) Fail("run of " + std::to_string(nulls) + " null entries", at);
      if (nulls > total - filled) {
        Fail("run of " + std::to_string(nulls) + " null entries overruns the array's " + std::to_string(total) +
                 " entries",
             at);
      }
      if (keep != nullptr) {
        if (!keep->empty() && keep->back().kind == EntryKind::Nulls) {
          keep->back().value += static_cast<std::int32_t>(nulls);
        } else {
          keep->push_back({EntryKind::Nulls, static_cast<std::int32_t>(nulls), offset});
        }
      }
      filled += nulls;
    }
  }

  // ---- records out of the table ----

  std::uint32_t Resolve(std::uint32_t idBits, std::uint32_t at) const {
    const auto id = std::bit_cast<std::int32_t>(idBits);
    const std::uint32_t* index = ids_.Find(id);
    if (index == nullptr) Fail("reference to undefined object id " + std::to_string(id), at);
    return *index;
  }

  void Enter(std::uint32_t index, std::uint32_t at) {
    Object& object = objects_[index];
    if (object.visiting) Fail("reference cycle through object id " + std::to_string(object.id), at);
    object.visiting = true;
  }
  void Leave(std::uint32_t index) { objects_[index].visiting = false; }

  void Charge(std::size_t bytes, std::uint32_t at) {
    used_ += bytes;
    if (used_ > budget_) {
      Fail("decoded records would take more than " + std::to_string(budget_) + " bytes for a message of " +
               std::to_string(pos_) + " bytes",
           at);
    }
  }

  std::string ClassOf(const Object& object) const {
    switch (object.kind) {
      case ObjectKind::String: return "a string";
      case ObjectKind::Array:
      case ObjectKind::Other: return "an array";
      case ObjectKind::Class: break;
    }
    if (object.known != KnownClass::None) return std::string(ClassLabel(object.known));
    return "class " + Printable(layouts_[object.layout].className);
  }

  // The object a reference names, which must be a class object of `known`.
  // `what` names the referring member, or with `entry` >= 0 a list entry.
  std::uint32_t Expect(const Slot& slot, KnownClass known, std::string_view what, std::int64_t entry = -1) {
    const std::uint32_t index = Resolve(slot.bits, slot.offset);
    Enter(index, slot.offset);
    const Object& object = objects_[index];
    if (object.kind != ObjectKind::Class || object.known != known) {
      const std::string referrer = entry >= 0 ? std::string(what) + " " + std::to_string(entry) : std::string(what);
      Fail(referrer + " refers to object " + std::to_string(object.id) + ", which is " + ClassOf(object) +
               ", not " + std::string(ClassLabel(known)),
           slot.offset);
    }
    return index;
  }

  std::optional<std::string> StringValue(const Slot& slot, std::string_view member) {
    if (slot.kind != SlotKind::Reference) return std::nullopt;
    const Object& object = objects_[Resolve(slot.bits, slot.offset)];
    if (object.kind != ObjectKind::String) {
      Fail("member '" + std::string(member) + "' refers to object " + std::to_string(object.id) + ", which is " +
               ClassOf(object) + ", not a string",
           slot.offset);
    }
    std::string text =
        RepairedUtf8({reinterpret_cast<const char*>(bytes_.data() + object.first), object.count});
    Charge(text.size(), slot.offset);
    return text;
  }

  // Sets the record's fields from the object's kept values; object members go to `object`.
  template <class R, std::size_t N, class ObjectMember>
  void Fill(R& record, const std::array<Field<R>, N>& fields, std::uint32_t index, ObjectMember&& object) {
    const std::uint32_t first = objects_[index].first;
    const std::uint32_t count = objects_[index].count;
    for (std::uint32_t s = first; s < first + count; ++s) {
      const Slot slot = slots_[s];
      const Field<R>& field = fields[slot.field];
      switch (field.type) {
        case FieldType::Boolean: record.*field.boolean = slot.bits != 0; break;
        case FieldType::Int32: record.*field.int32 = std::bit_cast<std::int32_t>(slot.bits); break;
        case FieldType::Single: record.*field.single = std::bit_cast<float>(slot.bits); break;
        case FieldType::String: record.*field.string = StringValue(slot, field.name); break;
        case FieldType::Object: object(slot); break;
      }
    }
  }

  // A record with every field zero, false or absent: members the message lacks stay so, not
  // at the record's construction defaults.
  template <class R, std::size_t N>
  static R Zeroed(const std::array<Field<R>, N>& fields) {
    R record{};
    for (const Field<R>& field : fields) {
      switch (field.type) {
        case FieldType::Boolean: record.*field.boolean = false; break;
        case FieldType::Int32: record.*field.int32 = 0; break;
        case FieldType::Single: record.*field.single = 0.0f; break;
        case FieldType::String: record.*field.string = std::nullopt; break;
        case FieldType::Object: break;
      }
    }
    return record;
  }

  SettingsValues BuildSettings(std::uint32_t index) {
    static const SettingsValues kZero = Zeroed(kSettingsFields);
    SettingsValues settings = kZero;
    Fill(settings, kSettingsFields, index, [](const Slot&) {});
    return settings;
  }

  LevelDetails BuildLevel(std::uint32_t index) {
    static const LevelDetails kZero = Zeroed(kLevelFields);
    LevelDetails level = kZero;
    Fill(level, kLevelFields, index, [](const Slot&) {});
    return level;
  }

  Weapon BuildWeapon(std::uint32_t index) {
    static const Weapon kZero = [] {
      Weapon weapon = Zeroed(kWeaponFields);
      weapon.weaponUpgradeSettings.reset();
      return weapon;
    }();
    Weapon weapon = kZero;
    Fill(weapon, kWeaponFields, index, [&](const Slot& slot) {
      if (slot.kind != SlotKind::Reference) return;
      const std::uint32_t upgrade = Expect(slot, KnownClass::Upgrade, "member 'weaponUpgradeSettings'");
      Charge(sizeof(WeaponUpgradeSettings), slot.offset);
      static const WeaponUpgradeSettings kZeroUpgrade = Zeroed(kUpgradeFields);
      WeaponUpgradeSettings settings = kZeroUpgrade;
      Fill(settings, kUpgradeFields, upgrade, [](const Slot&) {});
      weapon.weaponUpgradeSettings = settings;
      Leave(upgrade);
    });
    return weapon;
  }

  template <class T, std::size_t N, class Build>
  RecordList<T> BuildList(std::uint32_t index, const std::array<Field<ListRecord>, N>& fields, KnownClass element,
                          Build&& build) {
    Enter(index, objects_[index].offset);
    ListRecord list{};
    std::optional<Slot> items;
    Fill(list, fields, index, [&](const Slot& slot) { items = slot; });
    const std::uint32_t at = objects_[index].offset;
    if (list.size < 0) Fail("negative list size " + std::to_string(list.size), at);
    if (list.size > kMaxListRecords) {
      Fail("list of " + std::to_string(list.size) + " records is longer than the " + std::to_string(kMaxListRecords) +
               " this reader accepts",
           at);
    }
    RecordList<T> out;
    out.version = list.version;
    if (!items || items->kind != SlotKind::Reference) {
      if (list.size > 0) Fail("list of " + std::to_string(list.size) + " records has no element array", at);
      Leave(index);
      return out;
    }
    const std::uint32_t arrayIndex = Resolve(items->bits, items->offset);
    Enter(arrayIndex, items->offset);
    const Object& array = objects_[arrayIndex];
    if (array.kind != ObjectKind::Array || array.known != element) {
      Fail("member '_items' refers to object " + std::to_string(array.id) + ", which is " + ClassOf(array) + ", not " +
               std::string(ClassLabel(element)) + "[]",
           items->offset);
    }
    if (list.size > array.length) {
      Fail("list size " + std::to_string(list.size) + " exceeds its element array's length " +
               std::to_string(array.length),
           at);
    }
    out.capacity = array.length;
    // Reserve no more than the entries really present: the declared sizes are only claims.
    out.items.reserve(std::min<std::size_t>(static_cast<std::size_t>(list.size), array.count));
    const std::uint32_t firstEntry = array.first;
    const std::uint32_t entryCount = array.count;
    std::int32_t filled = 0;
    for (std::uint32_t e = firstEntry; e < firstEntry + entryCount && filled < list.size; ++e) {
      const Entry entry = entries_[e];
      if (entry.kind == EntryKind::Nulls) Fail("list entry " + std::to_string(filled) + " is null", entry.offset);
      if (entry.kind == EntryKind::Primitive) {
        Fail("list entry " + std::to_string(filled) + " is a primitive value", entry.offset);
      }
      const Slot reference{0, SlotKind::Reference, std::bit_cast<std::uint32_t>(entry.value), entry.offset};
      const std::uint32_t elementIndex = Expect(reference, element, "list entry", filled);
      Charge(sizeof(T), entry.offset);
      out.items.push_back(build(elementIndex));
      Leave(elementIndex);
      ++filled;
    }
    Leave(arrayIndex);
    Leave(index);
    return out;
  }

  SaveRoot Root(std::optional<SaveRootKind> expected) {
    budget_ = kExpansionBase + kExpansionFactor * pos_;
    const std::uint32_t* found = ids_.Find(root_id_);
    if (found == nullptr) Fail("root object id " + std::to_string(root_id_) + " is never defined", 1);
    const std::uint32_t index = *found;
    const Object& root = objects_[index];
    std::optional<SaveRootKind> kind;
    if (root.kind == ObjectKind::Class) {
      switch (root.known) {
        case KnownClass::Settings: kind = SaveRootKind::Settings; break;
        case KnownClass::LevelList: kind = SaveRootKind::Levels; break;
        case KnownClass::WeaponList: kind = SaveRootKind::Weapons; break;
        case KnownClass::Int32: kind = SaveRootKind::Int32; break;
        default: break;
      }
    }
    if (!kind) Fail("root object " + std::to_string(root.id) + " is " + ClassOf(root) + ", not a save record", root.offset);
    if (expected && *kind != *expected) {
      Fail("root is " + std::string(RootLabel(*kind)) + ", expected " + std::string(RootLabel(*expected)), root.offset);
    }
    switch (*kind) {
      case SaveRootKind::Settings: return BuildSettings(index);
      case SaveRootKind::Levels:
        return BuildList<LevelDetails>(index, kLevelListFields, KnownClass::Level,
                                       [this](std::uint32_t i) { return BuildLevel(i); });
      case SaveRootKind::Weapons:
        return BuildList<Weapon>(index, kWeaponListFields, KnownClass::Weapon,
                                 [this](std::uint32_t i) { return BuildWeapon(i); });
      case SaveRootKind::Int32: {
        BoxedInt32 box{};
        Fill(box, kInt32Fields, index, [](const Slot&) {});
        return box.m_value;
      }
    }
    Fail("root of unknown kind", root.offset);
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t base_;
  std::size_t pos_ = 0;
  std::int32_t root_id_ = 0;

  IdTable ids_;
  IdTable libraries_;
  std::vector<std::string_view> library_names_;
  std::vector<Object> objects_;
  std::vector<Layout> layouts_;
  std::vector<Member> members_;
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  std::vector<std::string_view> names_;  // scratch of one class record
  std::vector<TypeInfo> infos_;          // scratch of one class record

  std::size_t budget_ = 0;
  std::size_t used_ = 0;
};

}  // namespace

SaveRoot ReadMessage(std::span<const std::uint8_t> data, std::size_t& position, std::optional<SaveRootKind> expected) {
  if (position > data.size()) throw CodecError("position past the end of the data", data.size());
  Reader reader(data, position);
  SaveRoot root = reader.Read(expected);
  position = reader.end();
  return root;
}

}  // namespace fieldops::codec_detail

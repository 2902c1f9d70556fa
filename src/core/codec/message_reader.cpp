/*
 * Decodes one binary serialization message holding a settings record, a list of levels, a list of
 * weapons or a boxed integer. ReadMessage tries the fast path first, and otherwise leases the
 * thread's tables and runs a Reader over the bytes. The Reader files objects under their ids in
 * one forward pass, filling a pool of records per class, then checks references and fills in
 * strings named early, and only then assembles the result from the root object. Tables link to
 * each other by id, offset or index, because their storage moves as it grows. Malformed input ends
 * in a CodecError giving the offset at fault.
 */
#include "core/codec/message_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/canonical_reader.h"
#include "core/codec/decode_limits.h"
#include "core/codec/record_layouts.h"
#include "core/codec/utf8_text.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Bounds the loop over dimension lengths in ReadBinaryArray and the lower bounds skipped after it;
// a rank outside 1 to 32 is refused before either runs.
constexpr int kMaxArrayRank = 32;

// The classes whose objects become records. A message naming any other class is not a save of
// this game and is refused, even where the class is reached only through a dropped member.
enum class KnownClass : std::uint8_t { None, Settings, Level, Weapon, Upgrade, LevelList, WeaponList, Int32 };

// Serves error texts only. The lists get a short label here, not the wire name that Classify
// compares.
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
    // The backslash and the quote are escaped too, so the quoted name stays unambiguous: a'b comes
    // out as 'a\x27b'.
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

// Takes the raw code so that a byte outside the enum can be passed; it gives an empty text.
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
    // Null and String land here as well, but Primitive refuses both codes, so a 0 seen by
    // SkipPrimitive means Decimal or Char.
    default: return 0;
  }
}

// A member's name, type and where it goes, read from a class record.
struct FieldInfo {
  std::string_view name;
  FieldType type;
  // Compared only for Object fields: the class the member must be declared with.
  std::string_view className;
};

// Drops the record type from a field table, so ReadClassRecord can match members for every class
// without being a template. The order is kept, so an index found in the FieldInfo table is also
// the index in the typed table that ReadInto uses.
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

// The spans point at constants of static storage and so stay valid after the call. The order of
// each table decides what Member::field means.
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

// Object ids to table indices. Ids are any Int32 and need not be consecutive. Small ids, the
// usual case, index an array directly; the rest go to an open-addressing table. Entries carry
// a generation so the table empties without touching them. The direct part never outgrows a
// few bytes per byte of message.
class IdTable {
 public:
  // Also the answer for "not there", so it must not be stored as a value. Table indices stay below
  // it, since a message is held to less than 2^32 bytes and each object takes several of them.
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // Empties the table for a message of `messageBytes` bytes.
  void Begin(std::size_t messageBytes) {
    // Storage that an earlier message grew past kKeptSlots entries is released. Smaller storage
    // stays, and raising the generation makes its entries stale at no further cost.
    if (slots_.size() > kKeptSlots) std::vector<Slot>().swap(slots_);
    if (direct_.size() > kKeptSlots) std::vector<Direct>().swap(direct_);
    if (++generation_ == 0) {  // wrapped: old stamps could read as current
      std::fill(slots_.begin(), slots_.end(), Slot{});
      std::fill(direct_.begin(), direct_.end(), Direct{});
      generation_ = 1;
    }
    count_ = 0;
    // One 8-byte entry per two bytes of message, plus 16: a message of 1000 bytes gives a limit of
    // 516, and ids from 516 up are hashed. The limit must not change within a message, because
    // Find and Insert both choose the part to look in by it.
    direct_limit_ = std::min<std::size_t>(kMaxDirect, messageBytes / 2 + 16);
  }

  std::uint32_t Find(std::int32_t key) const {
    // A negative id becomes at least 2^31 here, well above the direct limit, so it goes to the
    // hashed part.
    const auto k = static_cast<std::uint32_t>(key);
    if (k < direct_limit_) {
      return k < direct_.size() && direct_[k].generation == generation_ ? direct_[k].value : kNone;
    }
    if (slots_.empty()) return kNone;
    // Probing stops at the first slot that is not of this generation. There is one, as Insert
    // keeps the table at most half full, and since entries are not removed within a message no
    // chain has a gap that would hide a key.
    for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.generation != generation_) return kNone;
      if (slot.key == key) return slot.value;
    }
  }

  // Enters key -> value; returns the earlier value when the key is already there, else kNone.
  std::uint32_t Insert(std::int32_t key, std::uint32_t value) {
    const auto k = static_cast<std::uint32_t>(key);
    if (k < direct_limit_) {
      // Grows to twice the need but not past the limit. With a limit of 516 and no entries yet, id
      // 10 makes 64; id 300 then asks for 602 and gets 516. New entries carry generation 0, which
      // is not current.
      if (k >= direct_.size()) direct_.resize(std::min<std::size_t>(direct_limit_, std::max<std::size_t>(64, 2 * (k + 1))));
      Direct& entry = direct_[k];
      if (entry.generation == generation_) return entry.value;
      entry = {value, generation_};
      return kNone;
    }
    // Growth comes before Home, whose mask depends on the table's size. On an empty table 2 > 0
    // forces the first 64 slots, so Home is not called with a size of 0.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(key);
    for (; slots_[i].generation == generation_; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].key == key) return slots_[i].value;
    }
    slots_[i] = {key, value, generation_};
    ++count_;
    return kNone;
  }

 private:
  struct Slot {
    std::int32_t key = 0;
    std::uint32_t value = 0;
    // 0 marks an unused slot: generation_ starts at 1 and Begin steps over 0 when it wraps.
    std::uint32_t generation = 0;
  };
  struct Direct {
    std::uint32_t value = 0;
    std::uint32_t generation = 0;
  };
  static constexpr std::size_t kKeptSlots = 4096;
  static constexpr std::size_t kMaxDirect = 65536;

  // The multiplication spreads neighbouring ids and the shift folds high bits into the low ones
  // that the mask keeps. Masking works only because the size is a power of two: 64, then doubled.
  std::size_t Home(std::int32_t key) const {
    const std::uint32_t h = static_cast<std::uint32_t>(key) * 0x9E3779B1u;
    return (h ^ (h >> 15)) & (slots_.size() - 1);
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      // Slots left from earlier messages are dropped here. Only current entries move over, so
      // count_ needs no change.
      if (slot.generation != generation_) continue;
      std::size_t i = Home(slot.key);
      while (slots_[i].generation == generation_) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<Direct> direct_;
  std::size_t count_ = 0;
  std::size_t direct_limit_ = 0;
  std::uint32_t generation_ = 1;
};

// One member of a class record, in wire order. It is worked out once, when the record is read, and
// used again for each ClassWithId object that refers to that record.
struct Member {
  BinaryType type;
  PrimitiveType primitive;
  std::int8_t field;  // index into the known class's fields, or -1 when the member is dropped
  std::uint8_t run;   // kept 4-byte primitives from here on in a row, read with one bounds check
};

// The member list of one class record, as a slice of ReaderTables::members. Two records of the
// same class may list different members or another order, so an object points to its layout and
// does not rely on its class alone.
struct Layout {
  KnownClass known;
  std::uint32_t firstMember;
  std::uint32_t memberCount;
  std::string_view className;
};

// Array is kept for an array that can back a list. Other covers the remaining arrays, whose
// contents are read past: their ids must be known, but their entries are not stored.
enum class ObjectKind : std::uint8_t { Class, String, Array, Other };

// One row per object defined in the message, found through ReaderTables::ids. Offsets count from
// the start of the message, not of the caller's data; Fail adds the difference.
struct Object {
  std::int32_t id = 0;
  ObjectKind kind = ObjectKind::Other;
  KnownClass known = KnownClass::None;  // a class object's class; an array's element class
  bool ownsLayout = false;              // its record carried the member list
  std::uint32_t layout = 0;
  std::uint32_t first = 0;   // class: index in its class's pool; string: offset of its bytes; array: first entry
  std::uint32_t count = 0;   // string bytes or array entries
  std::int32_t length = 0;   // array: the declared Length
  std::int32_t takenAt = -1; // list element: where it went in the list, once taken
  std::uint32_t offset = 0;  // start of its record
};

// One run of entries of an array that can back a list.
enum class EntryKind : std::uint8_t { Reference, Nulls, Primitive };
struct Entry {
  EntryKind kind;
  std::int32_t value;  // the id referred to, or the number of nulls
  std::uint32_t offset;
};

// An object member (`weaponUpgradeSettings`, `_items`) as read: absent, null or an id.
struct Link {
  // A null member and an absent one both leave this false, so later code cannot tell them apart.
  bool present = false;
  std::int32_t id = 0;
  std::uint32_t offset = 0;
};

// Level lists and weapon lists share this type and one pool; Object::known tells them apart.
struct ListMembers {
  ListRecord list;
  Link items;
};

struct WeaponMembers {
  Weapon weapon;
  Link upgrade;
};

// A string member whose value is a reference to a string not yet read.
struct StringFixup {
  // Chooses the pool and the field table in Finish; `record` is the index in that pool, which
  // stays right when the pool moves.
  KnownClass known;
  std::uint8_t field;
  std::uint32_t record;
  std::int32_t id;
  std::uint32_t offset;
};

// A reference to check once the message is read: the id must be defined somewhere in it.
struct PendingReference {
  std::int32_t id;
  std::uint32_t offset;
};

// The run reader in ReadInto copies four bytes in host order. On a little-endian host that is the
// value already; on a big-endian one the bytes 01 00 00 00 load as 0x01000000 and are turned into
// 1.
std::uint32_t FromLittleEndian(std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  }
  return v;
}

// The additional type information of a member or array element.
struct TypeInfo {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
  // Views into the message's bytes, not copies, so they hold only as long as the caller's data.
  std::string_view className;
  std::string_view library;
};

// The reader's tables, kept per thread between messages: a save load reads several messages
// in a row, and reusing the storage spares dozens of allocations per message.
struct ReaderTables {
  // Objects and libraries have separate tables, so one number may name both an object and a
  // library.
  IdTable ids;
  IdTable libraries;
  std::vector<std::string_view> libraryNames;
  std::vector<Object> objects;
  std::vector<Layout> layouts;
  std::vector<Member> members;
  std::vector<Entry> entries;
  std::vector<StringFixup> fixups;
  std::vector<PendingReference> references;
  std::vector<std::string_view> names;  // scratch of one class record
  std::vector<TypeInfo> infos;          // scratch of one class record
  // Records as they are read, one pool per class.
  std::vector<SettingsValues> settings;
  std::vector<LevelDetails> levels;
  std::vector<WeaponMembers> weapons;
  std::vector<WeaponUpgradeSettings> upgrades;
  std::vector<ListMembers> lists;
  std::vector<BoxedInt32> ints;
  // Set by TablesLease for as long as a read holds the tables; Clear does not touch it.
  bool busy = false;

  // Leaves the two id tables alone, as IdTable::Begin empties them for the next message. The names
  // held elsewhere view the caller's data, so they have to go when the read ends.
  void Clear() {
    Empty(libraryNames);
    Empty(objects);
    Empty(layouts);
    Empty(members);
    Empty(entries);
    Empty(fixups);
    Empty(references);
    Empty(names);
    Empty(infos);
    Empty(settings);
    Empty(levels);
    Empty(weapons);
    Empty(upgrades);
    Empty(lists);
    Empty(ints);
  }

 private:
  // Storage a large (or hostile) message grew is given back rather than kept for the thread.
  template <class T>
  static void Empty(std::vector<T>& v) {
    if (v.capacity() * sizeof(T) > 64 * 1024) {
      std::vector<T>().swap(v);
    } else {
      v.clear();
    }
  }
};

// Takes the thread's tables for one message, or fresh ones if a read is already using them.
class TablesLease {
 public:
  TablesLease() {
    thread_local ReaderTables shared;
    if (!shared.busy) {
      tables_ = &shared;
    } else {
      own_ = std::make_unique<ReaderTables>();
      tables_ = own_.get();
    }
    // Marks whichever tables were taken. On the shared ones it makes a second lease on this thread
    // allocate its own, so the first read's objects are not mixed with another's.
    tables_->busy = true;
  }
  // Readies the tables for a message in `bytes` bytes of data.
  void Begin(std::size_t bytes) {
    tables_->ids.Begin(bytes);
    // With 0 bytes the direct part covers library ids 0 to 15; other ids are hashed.
    tables_->libraries.Begin(0);
  }
  ~TablesLease() {
    // Runs on a throw too, so a message that fails halfway leaves no rows behind and the thread's
    // tables free for the next read.
    tables_->Clear();
    tables_->busy = false;
  }
  TablesLease(const TablesLease&) = delete;
  TablesLease& operator=(const TablesLease&) = delete;
  ReaderTables& tables() { return *tables_; }

 private:
  ReaderTables* tables_ = nullptr;
  std::unique_ptr<ReaderTables> own_;
};

// The value of a member whose declared type is not primitive.
struct Value {
  // Reference also covers an object written in place, which has its id and its table index.
  // Primitive only says that a boxed value stood there; the value itself has been read past.
  enum Kind : std::uint8_t { Null, Reference, Primitive } kind;
  std::int32_t id;
  std::uint32_t object;  // the table index of an object read in place, else IdTable::kNone
};

// Records with every field zero, false or absent: members a message lacks stay so, not at
// the records' construction defaults.
const SettingsValues kZeroSettings{false, 0.0f, 0.0f, 0.0f};
// The values go by position, so they must follow the member order of each struct; a member added
// in the middle of a struct shifts the rest.
const LevelDetails kZeroLevel{std::nullopt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const WeaponUpgradeSettings kZeroUpgrade{0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0};
const Weapon kZeroWeapon{0, std::nullopt, std::nullopt, false, false, std::nullopt};

// Good for one message and one call of Read, since Root moves records out of the pools.
// ReadRecords, Finish and Root must run in that order: Finish needs every id to be defined, and
// Root looks ids up without checking the result because Finish has checked them.
class Reader {
 public:
  // The end is cut to what 32 bits can count, because the tables store offsets as uint32. `start`
  // must not exceed the data's size, or the subtraction would wrap; ReadMessage checks that
  // beforehand.
  Reader(std::span<const std::uint8_t> data, std::size_t start, ReaderTables& tables)
      : begin_(data.data() + start),
        p_(begin_),
        end_(begin_ + std::min<std::size_t>(data.size() - start, std::numeric_limits<std::uint32_t>::max())),
        base_(start),
        budget_(ExpansionBudget(static_cast<std::size_t>(end_ - begin_))),
        t_(tables) {}

  SaveRoot Read(std::optional<SaveRootKind> expected) {
    ReadRecords();
    Finish();
    return Root(expected);
  }

  // After Read this is the position just past MessageEnd in the caller's data, where a further
  // message could start.
  std::size_t end() const { return base_ + Pos(); }

 private:
  // ---- bytes ----

  std::size_t Pos() const { return static_cast<std::size_t>(p_ - begin_); }
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

  // Failures are out of line and marked cold, so the byte readers stay small enough to inline.
  [[noreturn, gnu::cold, gnu::noinline]] void Fail(std::string reason, std::size_t at) const {
    // Callers pass offsets within the message; adding base_ turns them into positions in the data
    // the caller handed over.
    throw CodecError(std::move(reason), base_ + at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void Truncated(std::string_view what) const {
    Fail("truncated " + std::string(what), Pos());
  }
  [[noreturn, gnu::cold, gnu::noinline]] void TruncatedText(std::string_view what, std::size_t at,
                                                             std::uint32_t length) const {
    Fail("truncated " + std::string(what) + " (" + std::to_string(length) + " bytes declared, " +
             std::to_string(Left()) + " left)",
         at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void BadTextLength(std::string_view what, std::size_t at, bool cut) const {
    Fail((cut ? "truncated " : "invalid ") + std::string(what) + " length", at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void OverBudget(std::size_t at) const {
    Fail("decoded records would take more than " + std::to_string(budget_) + " bytes for " +
             std::to_string(end_ - begin_) + " bytes of data",
         at);
  }
  [[noreturn, gnu::cold, gnu::noinline]] void Duplicate(const Object& object, std::uint32_t earlier) const {
    Fail("object id " + std::to_string(object.id) + " defined twice (first at offset " +
             std::to_string(base_ + t_.objects[earlier].offset) + ")",
         object.offset);
  }

  // Compares with the bytes left before p_ moves, so a huge count fails without a pointer past the
  // end being formed.
  void Need(std::size_t n, std::string_view what) const {
    if (Left() < n) Truncated(what);
  }

  std::uint8_t U8(std::string_view what) {
    if (p_ == end_) Truncated(what);
    return *p_++;
  }

  // Built by shifts, so the host's byte order and the position's alignment do not matter: 2A 01 00
  // 00 gives 298.
  std::uint32_t U32(std::string_view what) {
    if (Left() < 4) Truncated(what);
    const std::uint32_t v = static_cast<std::uint32_t>(p_[0]) | static_cast<std::uint32_t>(p_[1]) << 8 |
                            static_cast<std::uint32_t>(p_[2]) << 16 | static_cast<std::uint32_t>(p_[3]) << 24;
    p_ += 4;
    return v;
  }

  std::int32_t I32(std::string_view what) { return std::bit_cast<std::int32_t>(U32(what)); }

  void Skip(std::size_t n, std::string_view what) {
    Need(n, what);
    p_ += n;
  }

  // A length-prefixed string; a length that cannot fit in the bytes left fails at once.
  std::string_view Text(std::string_view what) {
    const std::size_t at = Pos();
    std::uint32_t length = 0;
    // The length comes seven bits per byte, lowest first, with the high bit set while more follow:
    // AC 02 is 44 + (2 << 7) = 300. The fifth byte may add only three bits, which caps the length
    // at 2^31 - 1. As a value up to 0x07 has no high bit, the loop ends there at the latest.
    for (int shift = 0;; shift += 7) {
      if (p_ == end_) BadTextLength(what, at, true);
      const std::uint8_t b = *p_++;
      if (shift == 28 && b > 0x07) BadTextLength(what, at, false);
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > Left()) TruncatedText(what, at, length);
    const auto* text = reinterpret_cast<const char*>(p_);
    p_ += length;
    // The view points into the input. Nothing is copied, and the bytes are not checked as UTF-8 at
    // this stage.
    return {text, length};
  }

  PrimitiveType Primitive(std::string_view what) {
    const std::size_t at = Pos();
    const std::uint8_t code = U8(what);
    // Code 4 is unassigned. Stopping at UInt64 keeps out Null and String, for which SkipPrimitive
    // has no rule.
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
      const std::size_t at = Pos();
      const std::uint8_t lead = U8("Char value");
      // The lead byte alone settles the length: E2 gives 3, and the two bytes after it are skipped
      // without being looked at. A byte from 80 to BF cannot start a sequence, so it gives 0 and
      // fails.
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
      if (length == 0) Fail("invalid Char value", at);
      Skip(length - 1, "Char value");
    }
  }

  void SkipPrimitives(PrimitiveType type, std::int64_t count) {
    const std::size_t size = PrimitiveSize(type);
    // The room is checked before anything is skipped, by division so that no product can overflow:
    // 1000 Int32 values need 4000 bytes left. Char and Decimal are counted at one byte each, the
    // least they can take, which bounds the loop below by the data really there.
    const std::size_t least = size == 0 ? 1 : size;
    if (static_cast<std::uint64_t>(count) > Left() / least) {
      Fail("truncated array of " + std::to_string(count) + " " +
               std::string(PrimitiveName(static_cast<std::uint8_t>(type))) + " values",
           Pos());
    }
    if (size != 0) {
      p_ += static_cast<std::size_t>(count) * size;
      return;
    }
    for (std::int64_t i = 0; i < count; ++i) SkipPrimitive(type);
  }

  // Keeps a running total for the whole message, covering records, the texts put into them and
  // copies made for lists. A message of 1000 bytes may reach 65536 + 32 * 1000 = 97536 bytes; one
  // byte more fails at `at`.
  void Charge(std::size_t bytes, std::size_t at) {
    used_ += bytes;
    if (used_ > budget_) OverBudget(at);
  }

  // ---- records ----

  void ReadRecords() {
    if (Left() == 0) Fail("end of data where a message should start", 0);
    const std::uint8_t first = U8("stream header");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail("expected a stream header, found record type " + Hex(first), 0);
    }
    // Kept for Root, because the root object may be defined anywhere in the message.
    root_id_ = I32("stream header");
    I32("stream header");  // HeaderId: not used by this format
    const std::size_t versionAt = Pos();
    const std::int32_t major = I32("stream header");
    const std::int32_t minor = I32("stream header");
    if (major != 1 || minor != 0) {
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), versionAt);
    }
    for (;;) {
      const std::size_t at = Pos();
      if (p_ == end_) Fail("truncated message: data ends before MessageEnd", at);
      const std::uint8_t type = *p_++;
      switch (static_cast<RecordType>(type)) {
        // p_ now stands just past this record, and end() reports that place. Bytes after it are
        // left for the caller.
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

  // Also called between member values and array entries, where a library may be declared ahead of
  // the object that needs it. The declaration has to come before the first use, as LibraryName
  // looks the id up at once and keeps no list of open ones.
  void ReadLibrary(std::size_t at) {
    const std::int32_t id = I32("BinaryLibrary record");
    const std::string_view name = Text("library name");
    if (t_.libraries.Insert(id, static_cast<std::uint32_t>(t_.libraryNames.size())) != IdTable::kNone) {
      Fail("library id " + std::to_string(id) + " defined twice", at);
    }
    t_.libraryNames.push_back(name);
  }

  std::string_view LibraryName(std::int32_t id, std::size_t at) const {
    const std::uint32_t index = t_.libraries.Find(id);
    if (index == IdTable::kNone) Fail("undefined library id " + std::to_string(id), at);
    return t_.libraryNames[index];
  }

  // The id is entered with the index that push_back is about to give the object, so the two steps
  // belong together. Objects with contents are registered before those contents are read: a nested
  // reference can then point back to its container, and a nested object that reuses the
  // container's id is caught as a duplicate.
  std::uint32_t Register(const Object& object) {
    const auto index = static_cast<std::uint32_t>(t_.objects.size());
    if (const std::uint32_t earlier = t_.ids.Insert(object.id, index); earlier != IdTable::kNone) {
      Duplicate(object, earlier);
    }
    t_.objects.push_back(object);
    return index;
  }

  // A reference read anywhere: its target must be defined by the end of the message.
  void Referenced(std::int32_t id, std::size_t at) {
    // Ids are not removed during a message, so one that is already defined needs no later check.
    // Only references to something still to come are queued for Finish.
    if (t_.ids.Find(id) == IdTable::kNone) t_.references.push_back({id, static_cast<std::uint32_t>(at)});
  }

  // Any record that defines an object; returns its table index.
  std::uint32_t ReadObject(RecordType type, std::size_t at, int depth) {
    // ReadValue and ReadEntries pass depth + 1 for each object written inside another, so this
    // test bounds the recursion, and with it the stack a deeply nested message can use.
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
        // Only the place of the bytes is stored. StringAt makes the text when a member asks for
        // it, so a string that nothing kept refers to costs no copy.
        string.first = static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(text.data()) - begin_);
        string.count = static_cast<std::uint32_t>(text.size());
        string.offset = static_cast<std::uint32_t>(at);
        return Register(string);
      }
      case RecordType::BinaryArray: return ReadBinaryArray(at, depth);
      case RecordType::ArraySinglePrimitive: {
        Object array;
        array.id = I32("ArraySinglePrimitive record");
        array.offset = static_cast<std::uint32_t>(at);
        const std::int32_t length = Length();
        const PrimitiveType element = Primitive("array element type");
        // The kind stays Other, as the values are not kept. The id is still entered, so that a
        // reference to this array passes the check in Finish.
        const std::uint32_t index = Register(array);
        SkipPrimitives(element, length);
        return index;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        Object array;
        array.id = I32("array record");
        array.offset = static_cast<std::uint32_t>(at);
        const std::int32_t length = Length();
        const std::uint32_t index = Register(array);
        ReadEntries(length, nullptr, depth);
        return index;
      }
      default: FailRecord(static_cast<std::uint8_t>(type), at);
    }
  }

  std::int32_t Length() {
    const std::size_t at = Pos();
    const std::int32_t length = I32("array length");
    // Later code casts lengths to unsigned and counts entries up to them, so a negative one has to
    // stop here.
    if (length < 0) Fail("negative array length " + std::to_string(length), at);
    return length;
  }

  // System classes have no library and go by name alone. Game classes must also come from the game
  // library: a class with a known name in some other library gives None, and the message is
  // refused.
  static KnownClass Classify(std::string_view name, bool system, std::string_view library) {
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

  BinaryType ReadBinaryType(std::string_view what) {
    const std::size_t at = Pos();
    const std::uint8_t code = U8(what);
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      Fail("unknown member type code " + std::to_string(code), at);
    }
    return static_cast<BinaryType>(code);
  }

  // Whether a class name, with its library (empty for a system class), is one of the types a
  // save holds: a record class, a list, the boxed integer or a list's element array.
  static bool IsKnownType(std::string_view name, bool system, std::string_view library) {
    // The element arrays are no KnownClass, since they do not arrive as class records. They can
    // still be the declared type of a member such as a list's `_items`, so they are let through
    // below.
    if (Classify(name, system, library) != KnownClass::None) return true;
    return !system && library == nrbf::kGameLibrary &&
           (name == nrbf::kLevelArrayClass || name == nrbf::kWeaponArrayClass);
  }

  [[noreturn]] void FailUnknownType(std::string_view name, bool system, std::string_view library,
                                    std::size_t at) const {
    std::string what = (system ? "system class " : "class ") + Printable(name);
    if (!system && library != nrbf::kGameLibrary) what += " of library " + Printable(library);
    Fail(what + " names no known type", at);
  }

  // Reads what follows a type code. Primitives and primitive arrays bring a primitive code, system
  // classes a name, game classes a name and a library id. String, Object and the remaining arrays
  // bring nothing, and reading a byte for them would put the rest of the record out of step.
  void ReadTypeDetails(TypeInfo& info) {
    switch (info.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: info.primitive = Primitive("member type information"); break;
      case BinaryType::SystemClass: {
        const std::size_t at = Pos();
        info.className = Text("class name");
        if (!IsKnownType(info.className, true, {})) FailUnknownType(info.className, true, {}, at);
        break;
      }
      case BinaryType::Class: {
        const std::size_t nameAt = Pos();
        info.className = Text("class name");
        const std::size_t at = Pos();
        info.library = LibraryName(I32("class type information"), at);
        if (!IsKnownType(info.className, false, info.library)) {
          FailUnknownType(info.className, false, info.library, nameAt);
        }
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

  // The declared type must match exactly; an Int32 field sent as Int64 is refused, not narrowed.
  // ReadInto depends on this, since it reads a value by the field's type and does not look at the
  // wire type again.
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
  std::uint32_t ReadClassRecord(bool system, std::size_t at, int depth) {
    Object object;
    object.id = I32("class record");
    object.offset = static_cast<std::uint32_t>(at);
    const std::string_view className = Text("class name");
    const std::size_t countAt = Pos();
    const std::int32_t count = I32("member count");
    if (count < 0) Fail("negative member count " + std::to_string(count), countAt);
    // Every member takes at least a name length and a type code.
    if (static_cast<std::size_t>(count) > Left() / 2) {
      Fail("truncated class record: member count " + std::to_string(count) + " cannot fit in the " +
               std::to_string(Left()) + " bytes left",
           countAt);
    }
    if (count > kMaxClassMembers) {
      Fail("class with " + std::to_string(count) + " members; at most " + std::to_string(kMaxClassMembers) +
               " are accepted",
           countAt);
    }
    // Scratch space shared by all class records. It is finished with before ReadInstance runs,
    // because class records nested in the values overwrite it.
    std::vector<std::string_view>& names = t_.names;
    std::vector<TypeInfo>& infos = t_.infos;
    names.clear();
    infos.clear();
    for (std::int32_t i = 0; i < count; ++i) names.push_back(Text("member name"));
    const std::size_t typesAt = Pos();
    for (std::int32_t i = 0; i < count; ++i) {
      TypeInfo info;
      info.type = ReadBinaryType("member type");
      infos.push_back(info);
    }
    // The type codes of all members come first and the details of all members after them, in the
    // same order, so this loop cannot be merged with the one above.
    for (TypeInfo& info : infos) ReadTypeDetails(info);
    std::string_view library;
    if (!system) {
      const std::size_t libraryAt = Pos();
      library = LibraryName(I32("class record"), libraryAt);
    }

    const KnownClass known = Classify(className, system, library);
    if (known == KnownClass::None) FailUnknownType(className, system, library, at);
    const std::span<const FieldInfo> fields = FieldsOf(known);
    const auto firstMember = static_cast<std::uint32_t>(t_.members.size());
    // One bit per field of the record, so a field table may have at most 32 entries.
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The -1 stands unless a field of the same name is found. A member that the record does not
      // have keeps it, and its values are read past.
      Member member{infos[i].type, infos[i].primitive, -1, 0};
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].name != names[i]) continue;
        if ((seen >> f & 1u) != 0) {
          Fail("member " + Printable(names[i]) + " appears twice in " + std::string(ClassLabel(known)), at);
        }
        // Type codes are one byte each, so typesAt + i points at the code of the very member that
        // does not fit.
        if (!Fits(fields[f], infos[i])) {
          Fail("member " + Printable(names[i]) + " of " + std::string(ClassLabel(known)) + " is " +
                   Describe(infos[i]) + " on the wire, expected " + std::string(Expected(fields[f])),
               typesAt + i);
        }
        seen |= 1u << f;
        member.field = static_cast<std::int8_t>(f);
        break;
      }
      t_.members.push_back(member);
    }
    // Works from the last member back, so each one knows how many 4-byte values start with it.
    // Int32, Single, Boolean, Int32 get the runs 2, 1, 0, 1. A dropped member also gives 0,
    // because a run is stored straight into fields.
    std::uint8_t run = 0;
    for (std::size_t i = t_.members.size(); i > firstMember; --i) {
      Member& member = t_.members[i - 1];
      const bool word = member.field >= 0 && member.type == BinaryType::Primitive &&
                        (member.primitive == PrimitiveType::Int32 || member.primitive == PrimitiveType::Single);
      run = word && run < 255 ? static_cast<std::uint8_t>(run + 1) : 0;
      member.run = run;
    }
    object.kind = ObjectKind::Class;
    object.known = known;
    object.ownsLayout = true;
    object.layout = static_cast<std::uint32_t>(t_.layouts.size());
    // Has to be in place before ReadInstance, which fetches the layout by index. Objects nested in
    // this one may use it as well.
    t_.layouts.push_back({known, firstMember, static_cast<std::uint32_t>(count), className});
    return ReadInstance(object, depth);
  }

  std::uint32_t ReadClassWithId(std::size_t at, int depth) {
    Object object;
    object.id = I32("ClassWithId record");
    object.offset = static_cast<std::uint32_t>(at);
    const std::size_t metadataAt = Pos();
    const std::int32_t metadataId = I32("ClassWithId record");
    // The lookup sees what has been read so far, so the class record has to come earlier; an
    // enclosing object counts, being registered before its members. An object that was itself a
    // ClassWithId does not own a layout and is refused as metadata.
    const std::uint32_t owner = t_.ids.Find(metadataId);
    if (owner == IdTable::kNone || !t_.objects[owner].ownsLayout) {
      Fail("ClassWithId refers to metadata id " + std::to_string(metadataId) + ", which no earlier class record defines",
           metadataAt);
    }
    object.kind = ObjectKind::Class;
    object.layout = t_.objects[owner].layout;
    object.known = t_.layouts[object.layout].known;
    return ReadInstance(object, depth);
  }

  // A class object: a record of its class's pool, filled from its member values. Values of
  // members the record does not have are read by their declared type and dropped.
  std::uint32_t ReadInstance(Object object, int depth) {
    switch (object.known) {
      // Pool, zero record and field table in each line must belong to the same class, since
      // Member::field was worked out from the table that FieldsOf gives for it.
      case KnownClass::Settings: return ReadInto(object, t_.settings, kZeroSettings, kSettingsFields, depth);
      case KnownClass::Level: return ReadInto(object, t_.levels, kZeroLevel, kLevelFields, depth);
      case KnownClass::Upgrade: return ReadInto(object, t_.upgrades, kZeroUpgrade, kUpgradeFields, depth);
      case KnownClass::Weapon: return ReadInto(object, t_.weapons, WeaponMembers{kZeroWeapon, {}}, kWeaponFields, depth);
      case KnownClass::LevelList: return ReadInto(object, t_.lists, ListMembers{}, kLevelListFields, depth);
      case KnownClass::WeaponList: return ReadInto(object, t_.lists, ListMembers{}, kWeaponListFields, depth);
      case KnownClass::Int32: return ReadInto(object, t_.ints, BoxedInt32{}, kInt32Fields, depth);
      case KnownClass::None: break;
    }
    const std::uint32_t index = Register(object);
    const Layout layout = t_.layouts[object.layout];
    for (std::uint32_t k = 0; k < layout.memberCount; ++k) {
      const Member member = t_.members[layout.firstMember + k];
      if (member.type == BinaryType::Primitive) {
        SkipPrimitive(member.primitive);
      } else {
        ReadValue(depth);
      }
    }
    return index;
  }

  // The record part of a pool entry (list and weapon entries carry their object links too).
  static SettingsValues& RecordOf(SettingsValues& r) { return r; }
  static LevelDetails& RecordOf(LevelDetails& r) { return r; }
  static WeaponUpgradeSettings& RecordOf(WeaponUpgradeSettings& r) { return r; }
  static BoxedInt32& RecordOf(BoxedInt32& r) { return r; }
  static Weapon& RecordOf(WeaponMembers& r) { return r.weapon; }
  static ListRecord& RecordOf(ListMembers& r) { return r.list; }
  static Link& LinkOf(WeaponMembers& r) { return r.upgrade; }
  static Link& LinkOf(ListMembers& r) { return r.items; }
  // ReadInto is compiled for every pool, so its link branch needs something to name even where the
  // record has no object member.
  template <class P>
  static Link& LinkOf(P&) {
    static Link none;
    return none;
  }

  // Starts the record from `zero`, so members missing on the wire keep that value. It then follows
  // the layout in wire order, which may differ from the order of the field table; Member::field
  // leads from one to the other.
  template <class P, class R, std::size_t N>
  std::uint32_t ReadInto(Object object, std::vector<P>& pool, const P& zero, const std::array<Field<R>, N>& fields,
                         int depth) {
    Charge(sizeof(R), object.offset);
    object.first = static_cast<std::uint32_t>(pool.size());
    const std::uint32_t index = Register(object);
    const std::uint32_t record = object.first;
    pool.push_back(zero);
    const Layout layout = t_.layouts[object.layout];  // a copy: nested objects add layouts
    for (std::uint32_t k = 0; k < layout.memberCount; ++k) {
      // Copied for the same reason as the layout: a class record nested in this object's values
      // can grow t_.members.
      const Member member = t_.members[layout.firstMember + k];
      // For Int32, Single, Int32 the first member has run 3: 12 bytes are checked once and stored,
      // then k moves on by 2 here and by 1 in the loop. The reference `r` can be held throughout,
      // as nothing in this branch adds to the pool.
      if (member.run > 1) {
        // A row of Int32 and Single members: the common case of the save records.
        Need(4u * member.run, "member values");
        R& r = RecordOf(pool[record]);
        for (std::uint32_t j = 0; j < member.run; ++j) {
          const Field<R>& field = fields[static_cast<std::size_t>(t_.members[layout.firstMember + k + j].field)];
          std::uint32_t bits;
          std::memcpy(&bits, p_ + 4 * j, 4);
          bits = FromLittleEndian(bits);
          if (field.type == FieldType::Int32) {
            r.*field.int32 = std::bit_cast<std::int32_t>(bits);
          } else {
            r.*field.single = std::bit_cast<float>(bits);
          }
        }
        p_ += 4u * member.run;
        k += member.run - 1u;
        continue;
      }
      if (member.type == BinaryType::Primitive) {
        if (member.field < 0) {
          SkipPrimitive(member.primitive);
          continue;
        }
        // The layout check let through only the primitive type the field holds.
        const Field<R>& field = fields[static_cast<std::size_t>(member.field)];
        R& r = RecordOf(pool[record]);
        switch (field.type) {
          case FieldType::Boolean: r.*field.boolean = U8("Boolean value") != 0; break;
          case FieldType::Int32: r.*field.int32 = I32("Int32 value"); break;
          case FieldType::Single: r.*field.single = std::bit_cast<float>(U32("Single value")); break;
          default: break;
        }
        continue;
      }
      const std::size_t at = Pos();
      const Value value = ReadValue(depth);  // may read nested objects: `pool` may move
      if (member.field < 0) continue;
      const Field<R>& field = fields[static_cast<std::size_t>(member.field)];
      if (value.kind == Value::Primitive) {
        Fail("member '" + std::string(field.name) + "' holds a primitive value where a reference was declared", at);
      }
      // Null changes nothing: a string stays absent and a link keeps present == false, as the zero
      // record has them.
      if (value.kind == Value::Null) continue;
      if (field.type == FieldType::String) {
        // A string written in place comes with its table index, and one defined earlier is found
        // by id. If neither holds, the string is still to come, and a fixup notes record, field
        // and id for Finish.
        const std::uint32_t target = value.object != IdTable::kNone ? value.object : t_.ids.Find(value.id);
        if (target == IdTable::kNone) {
          t_.fixups.push_back({object.known, static_cast<std::uint8_t>(member.field), record, value.id,
                               static_cast<std::uint32_t>(at)});
        } else {
          RecordOf(pool[record]).*field.string = StringAt(target, field.name, at);
        }
      } else {
        // Only the id is noted, because the target may be defined later in the message. TakeWeapon
        // and BuildList check its class once everything has been read.
        LinkOf(pool[record]) = {true, value.id, static_cast<std::uint32_t>(at)};
      }
    }
    return index;
  }

  // The value of a member whose declared type is not primitive: a reference, a null, or an
  // object or string written in place.
  Value ReadValue(int depth) {
    // Goes round again only after a library record, which may stand before the value; every other
    // record returns or fails.
    for (;;) {
      const std::size_t at = Pos();
      const std::uint8_t type = U8("member value");
      switch (static_cast<RecordType>(type)) {
        case RecordType::MemberReference: {
          const std::int32_t id = I32("MemberReference record");
          Referenced(id, at);
          return {Value::Reference, id, IdTable::kNone};
        }
        case RecordType::ObjectNull: return {Value::Null, 0, IdTable::kNone};
        case RecordType::BinaryLibrary: ReadLibrary(at); continue;
        case RecordType::MemberPrimitiveTyped:
          SkipPrimitive(Primitive("MemberPrimitiveTyped record"));
          return {Value::Primitive, 0, IdTable::kNone};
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
          const std::uint32_t index = ReadObject(static_cast<RecordType>(type), at, depth + 1);
          return {Value::Reference, t_.objects[index].id, index};
        }
        default: FailRecord(type, at);
      }
    }
  }

  std::uint32_t ReadBinaryArray(std::size_t at, int depth) {
    Object array;
    array.id = I32("BinaryArray record");
    array.offset = static_cast<std::uint32_t>(at);
    const std::size_t shapeAt = Pos();
    const std::uint8_t shape = U8("BinaryArray record");
    if (shape > static_cast<std::uint8_t>(nrbf::BinaryArrayType::RectangularOffset)) {
      Fail("unknown array shape " + std::to_string(shape), shapeAt);
    }
    const std::size_t rankAt = Pos();
    const std::int32_t rank = I32("BinaryArray record");
    if (rank < 1 || rank > kMaxArrayRank) Fail("array rank " + std::to_string(rank) + " out of range", rankAt);
    // Dimensions are flattened: lengths 3 and 4 make 12 entries. The limit is tested after each
    // factor, so each product is of two numbers below 2^31 and fits in 64 bits.
    std::int64_t total = 1;
    for (std::int32_t r = 0; r < rank; ++r) {
      const std::size_t lengthAt = Pos();
      total *= Length();
      if (total > std::numeric_limits<std::int32_t>::max()) Fail("array of more than 2^31 - 1 entries", lengthAt);
    }
    // Shapes from SingleOffset on store one 4-byte lower bound per dimension. They have no use
    // here, but must be passed to reach the element type.
    if (shape >= static_cast<std::uint8_t>(nrbf::BinaryArrayType::SingleOffset)) {
      Skip(static_cast<std::size_t>(rank) * 4, "array lower bounds");
    }
    TypeInfo element;
    element.type = ReadBinaryType("array element type");
    ReadTypeDetails(element);

    array.length = static_cast<std::int32_t>(total);
    // Only a plain one-dimensional array of game objects can back a list. Others are still read to
    // the end, as objects defined inside them may be referred to from elsewhere, but their entries
    // are not kept.
    const bool listBacking = shape == static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single) && rank == 1 &&
                             element.type == BinaryType::Class && element.library == nrbf::kGameLibrary;
    if (listBacking && element.className == nrbf::kLevelClass) array.known = KnownClass::Level;
    if (listBacking && element.className == nrbf::kWeaponClass) array.known = KnownClass::Weapon;
    array.kind = array.known == KnownClass::None ? ObjectKind::Other : ObjectKind::Array;
    const std::uint32_t index = Register(array);
    if (element.type == BinaryType::Primitive) {
      SkipPrimitives(element.primitive, total);
      return index;
    }
    if (array.kind == ObjectKind::Other) {
      ReadEntries(total, nullptr, depth);
      return index;
    }
    std::vector<Entry> entries;  // local: entries of arrays nested inside these go elsewhere
    ReadEntries(total, &entries, depth);
    // Copied over as one block once nested arrays have added theirs, so this array's entries lie
    // together from `first` on. The row is fetched by index again, because reading the entries may
    // have moved the table.
    t_.objects[index].first = static_cast<std::uint32_t>(t_.entries.size());
    t_.objects[index].count = static_cast<std::uint32_t>(entries.size());
    t_.entries.insert(t_.entries.end(), entries.begin(), entries.end());
    return index;
  }

  // `total` entries of an array of references; consecutive nulls may come as one run record.
  void ReadEntries(std::int64_t total, std::vector<Entry>* keep, int depth) {
    // Counts entries, not records: with a total of 5, two references and a run of three nulls
    // bring it to 1, 2 and 5. A library record between entries adds nothing.
    std::int64_t filled = 0;
    while (filled < total) {
      const std::size_t at = Pos();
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
          Referenced(id, at);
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
          const std::uint32_t index = ReadObject(static_cast<RecordType>(type), at, depth + 1);
          if (keep != nullptr) keep->push_back({EntryKind::Reference, t_.objects[index].id, offset});
          ++filled;
          continue;
        }
        default: FailRecord(type, at);
      }
      // The count of ObjectNullMultiple is signed, so a negative one can arrive here, and a run of
      // 0 is refused as well. The next test keeps `filled` from passing `total`.
      if (nulls < 1) Fail("run of " + std::to_string(nulls) + " null entries", at);
      if (nulls > total - filled) {
        Fail("run of " + std::to_string(nulls) + " null entries overruns the array's " + std::to_string(total) +
                 " entries",
             at);
      }
      if (keep != nullptr) {
        // Neighbouring nulls are joined into one entry, so a long row of single null records does
        // not fill the table. The sum cannot overflow, as it stays within `total`, which is at
        // most 2^31 - 1.
        if (!keep->empty() && keep->back().kind == EntryKind::Nulls) {
          keep->back().value += static_cast<std::int32_t>(nulls);
        } else {
          keep->push_back({EntryKind::Nulls, static_cast<std::int32_t>(nulls), offset});
        }
      }
      filled += nulls;
    }
  }

  // ---- after MessageEnd ----

  std::optional<std::string> StringAt(std::uint32_t index, std::string_view member, std::size_t at) {
    const Object& object = t_.objects[index];
    if (object.kind != ObjectKind::String) {
      Fail("member '" + std::string(member) + "' refers to object " + std::to_string(object.id) + ", which is " +
               ClassOf(object) + ", not a string",
           at);
    }
    // Charged at each use and before the text is made, since every member gets its own copy: a
    // 1000-byte string named by 50 members counts as 50,000 bytes.
    Charge(object.count, at);
    return RepairedUtf8({reinterpret_cast<const char*>(begin_ + object.first), object.count});
  }

  // Every reference names an object of the message; strings referred to before they were
  // read are filled in now.
  void Finish() {
    // This comes first, because the fixups below, and later Expect and BuildList, use the result
    // of Find as an index without testing for kNone.
    for (const PendingReference& reference : t_.references) {
      if (t_.ids.Find(reference.id) == IdTable::kNone) {
        Fail("reference to undefined object id " + std::to_string(reference.id), reference.offset);
      }
    }
    for (const StringFixup& fixup : t_.fixups) {
      const std::uint32_t target = t_.ids.Find(fixup.id);
      // Whatever is not a level is taken to be a weapon, so a string field given to another class
      // needs a branch of its own.
      if (fixup.known == KnownClass::Level) {
        const auto& field = kLevelFields[fixup.field];
        t_.levels[fixup.record].*field.string = StringAt(target, field.name, fixup.offset);
      } else {
        const auto& field = kWeaponFields[fixup.field];
        t_.weapons[fixup.record].weapon.*field.string = StringAt(target, field.name, fixup.offset);
      }
    }
    // Budget against this message alone, now that its end is known.
    budget_ = ExpansionBudget(Pos());
    // Adds nothing, but holds what has been used so far to the smaller budget. With 100,000 bytes
    // of data and a message of 1000, reading ran under a limit of 3,265,536 bytes and the total
    // must now be within 97,536. The bytes after the message thus do not widen its allowance.
    Charge(0, Pos());
  }

  std::string ClassOf(const Object& object) const {
    switch (object.kind) {
      case ObjectKind::String: return "a string";
      case ObjectKind::Array:
      case ObjectKind::Other: return "an array";
      case ObjectKind::Class: break;
    }
    if (object.known != KnownClass::None) return std::string(ClassLabel(object.known));
    return "class " + Printable(t_.layouts[object.layout].className);
  }

  // The object a link or entry names, which must be a class object of `known`.
  std::uint32_t Expect(std::int32_t id, std::size_t at, KnownClass known, std::string_view what,
                       std::int64_t entry = -1) const {
    const std::uint32_t index = t_.ids.Find(id);  // Finish checked every reference
    const Object& object = t_.objects[index];
    // The class has to match as well as the kind: an upgrade entry in a weapon list, or a string,
    // fails here before its `first` is used as an index into the wrong pool.
    if (object.kind != ObjectKind::Class || object.known != known) {
      const std::string referrer = entry >= 0 ? std::string(what) + " " + std::to_string(entry) : std::string(what);
      Fail(referrer + " refers to object " + std::to_string(object.id) + ", which is " + ClassOf(object) + ", not " +
               std::string(ClassLabel(known)),
           at);
    }
    return index;
  }

  // Moves the record out of its pool, so it may be called once per object; BuildList sees to that
  // with takenAt.
  LevelDetails TakeLevel(const Object& object) { return std::move(t_.levels[object.first]); }

  Weapon TakeWeapon(const Object& object) {
    WeaponMembers& members = t_.weapons[object.first];
    if (members.upgrade.present) {
      const std::uint32_t upgrade =
          Expect(members.upgrade.id, members.upgrade.offset, KnownClass::Upgrade, "member 'weaponUpgradeSettings'");
      // Copied, not moved, because several weapons may refer to the same upgrade object. The
      // weapon itself is moved out below.
      members.weapon.weaponUpgradeSettings = t_.upgrades[t_.objects[upgrade].first];
    }
    return std::move(members.weapon);
  }

  static std::size_t TextBytes(const LevelDetails& level) { return level.sectionName ? level.sectionName->size() : 0; }
  static std::size_t TextBytes(const Weapon& weapon) {
    return (weapon.weaponName ? weapon.weaponName->size() : 0) + (weapon.weaponDetails ? weapon.weaponDetails->size() : 0);
  }

  // `size` says how many leading entries of the array are in use, and the rest is spare room. A
  // size of 3 over an array of three references and a null gives 3 items and a capacity of 4,
  // without the null being reached. `take` moves one element's record out of its pool.
  template <class T, class Take>
  RecordList<T> BuildList(const Object& root, KnownClass element, Take take) {
    const ListMembers& members = t_.lists[root.first];
    const ListRecord list = members.list;
    const Link items = members.items;
    const std::size_t at = root.offset;
    if (list.size < 0) Fail("negative list size " + std::to_string(list.size), at);
    if (list.size > kMaxListRecords) {
      Fail("list of " + std::to_string(list.size) + " records is longer than the " + std::to_string(kMaxListRecords) +
               " this reader accepts",
           at);
    }
    RecordList<T> out;
    out.version = list.version;
    // An empty list may do without an array. With a positive size there would be nothing to take
    // the records from, so that fails.
    if (!items.present) {
      if (list.size > 0) Fail("list of " + std::to_string(list.size) + " records has no element array", at);
      return out;
    }
    const Object& array = t_.objects[t_.ids.Find(items.id)];
    if (array.kind != ObjectKind::Array || array.known != element) {
      Fail("member '_items' refers to object " + std::to_string(array.id) + ", which is " + ClassOf(array) + ", not " +
               std::string(ClassLabel(element)) + "[]",
           items.offset);
    }
    if (list.size > array.length) {
      Fail("list size " + std::to_string(list.size) + " exceeds its element array's length " +
               std::to_string(array.length),
           at);
    }
    out.capacity = array.length;
    // Reserve no more than the entries really present: the declared sizes are only claims.
    out.items.reserve(std::min<std::size_t>(static_cast<std::size_t>(list.size), array.count));
    std::int32_t filled = 0;
    // Ends with `filled` equal to the size: the stored entries cover the array's whole length,
    // which is at least the size, and a null or primitive met before that point fails.
    for (std::uint32_t e = array.first; e < array.first + array.count && filled < list.size; ++e) {
      const Entry entry = t_.entries[e];
      if (entry.kind == EntryKind::Nulls) Fail("list entry " + std::to_string(filled) + " is null", entry.offset);
      if (entry.kind == EntryKind::Primitive) {
        Fail("list entry " + std::to_string(filled) + " is a primitive value", entry.offset);
      }
      Object& object = t_.objects[Expect(entry.value, entry.offset, element, "list entry", filled)];
      if (object.takenAt < 0) {
        out.items.push_back(take(object));
        // Notes the place in `out`, because the pool's record has been moved from. If the same id
        // is listed again, the copy is made from there.
        object.takenAt = static_cast<std::int32_t>(out.items.size() - 1);
      } else {
        // The same record listed twice: a copy, which counts against the expansion limit.
        T copy = out.items[static_cast<std::size_t>(object.takenAt)];
        Charge(sizeof(T) + TextBytes(copy), entry.offset);
        out.items.push_back(std::move(copy));
      }
      ++filled;
    }
    return out;
  }

  SaveRoot Root(std::optional<SaveRootKind> expected) {
    const std::uint32_t found = t_.ids.Find(root_id_);
    // The root id follows the one-byte type of the header record, so offset 1 points at it.
    if (found == IdTable::kNone) Fail("root object id " + std::to_string(root_id_) + " is never defined", 1);
    const Object& root = t_.objects[found];
    std::optional<SaveRootKind> kind;
    if (root.kind == ObjectKind::Class) {
      switch (root.known) {
        case KnownClass::Settings: kind = SaveRootKind::Settings; break;
        case KnownClass::LevelList: kind = SaveRootKind::Levels; break;
        case KnownClass::WeaponList: kind = SaveRootKind::Weapons; break;
        case KnownClass::Int32: kind = SaveRootKind::Int32; break;
        // Level, Weapon and Upgrade are known classes but cannot be a root on their own, so `kind`
        // stays empty and the test below fails.
        default: break;
      }
    }
    if (!kind) Fail("root object " + std::to_string(root.id) + " is " + ClassOf(root) + ", not a save record", root.offset);
    if (expected && *kind != *expected) {
      Fail("root is " + std::string(RootLabel(*kind)) + ", expected " + std::string(RootLabel(*expected)), root.offset);
    }
    switch (*kind) {
      case SaveRootKind::Settings: return t_.settings[root.first];
      case SaveRootKind::Levels:
        return BuildList<LevelDetails>(root, KnownClass::Level, [this](const Object& o) { return TakeLevel(o); });
      case SaveRootKind::Weapons:
        return BuildList<Weapon>(root, KnownClass::Weapon, [this](const Object& o) { return TakeWeapon(o); });
      case SaveRootKind::Int32: return t_.ints[root.first].m_value;
    }
    Fail("root of unknown kind", root.offset);
  }

  // The order of these members matters: the constructor's initialisers use begin_ for p_ and end_,
  // and both ends for budget_.
  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::size_t base_;
  std::size_t budget_;
  std::size_t used_ = 0;
  std::int32_t root_id_ = 0;
  ReaderTables& t_;
};

}  // namespace

// Writes `position` only once a message has been decoded, so a throw from the general reader
// leaves it at the start of the message. A position equal to the data's size passes the first
// check, and ReadRecords then reports the missing message.
SaveRoot ReadMessage(std::span<const std::uint8_t> data, std::size_t& position, std::optional<SaveRootKind> expected,
                     FastPath fastPath) {
  if (position > data.size()) throw CodecError("position past the end of the data", data.size());
  if (fastPath == FastPath::Allowed) {
    // An empty result is no error: `position` has not moved, and the general reader starts again
    // from the same byte.
    if (auto root = ReadCanonicalMessage(data, position, expected)) return std::move(*root);
  }
  // Must outlive the reader, which works on the leased tables through a reference. The root is
  // moved or copied out of the pools before the lease clears them.
  TablesLease lease;
  lease.Begin(data.size() - position);
  Reader reader(data, position, lease.tables());
  SaveRoot root = reader.Read(expected);
  position = reader.end();
  return root;
}

}  // namespace fieldops::codec_detail

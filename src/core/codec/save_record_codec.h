#pragma once
// Reads and writes the save messages: the part of the .NET remoting binary format (MS-NRBF)
// that a settings record, a list of level records, a list of weapons and a boxed Int32 need.
// Plain bytes in, records out: no files, no engine.
//
// Writing follows the reference writer's layout byte for byte: ids in the order things are
// first met, the library record just before its first use, a ClassWithId for every later
// object of a class, null runs as one record. An equal string met again in a message (up to
// 128 bytes) is written once and referenced, and its own id is skipped, as the reference
// writer does.
//
// Reading accepts any message of that part of the format: ids in any order and with gaps,
// forward references, objects and strings written in place, members in any order. Members a
// record lacks are read by their declared types and dropped; members a message lacks stay
// zero, false or absent (not at the records' construction defaults). Every class the message
// names (in a class record, a member's or an array's type information) must be one of the
// save's types, even where only a dropped member reaches it: a message naming another class is
// not a save of this game. A known member whose declared wire type is not the field's type (an
// Int32 field sent as Single, say) is refused with an error naming it: converting would
// silently change a value. Text that is not valid UTF-8 has each bad sequence replaced by
// U+FFFD, as the reference reader does.
//
// Every fault is a CodecError with the byte offset: truncation, unknown records, undefined or
// duplicate ids, wrong classes, roots of another kind. Input is hostile: a length is checked
// against the bytes left before anything is sized by it, a list's declared capacity is never
// allocated (its size is checked against it and against kMaxListRecords), nesting is bounded
// by kMaxObjectNesting, a class's member list by kMaxClassMembers, and decoded records may
// take at most 64 KiB plus 32 times the message's size.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/codec/codec_error.h"
#include "core/codec/save_records.h"

namespace fieldops {

// A decoded list: its records plus the element array's capacity and `_version` as written,
// so that writing it again with the same shape gives the same bytes.
template <class T>
struct RecordList {
  std::vector<T> items;
  std::int32_t capacity = 0;
  std::int32_t version = 0;

  bool operator==(const RecordList&) const = default;
};

using LevelList = RecordList<LevelDetails>;
using WeaponList = RecordList<Weapon>;

// The root of one message. The variant's index is the `SaveRootKind`.
enum class SaveRootKind : std::uint8_t { Settings, Levels, Weapons, Int32 };
using SaveRoot = std::variant<SettingsValues, LevelList, WeaponList, std::int32_t>;

inline SaveRootKind KindOf(const SaveRoot& root) {
  return static_cast<SaveRootKind>(root.index());
}
// "settings", "levels", "weapons" or "int": the names the save tools print.
std::string_view KindName(SaveRootKind kind);

// How a list is written: the element array's capacity (the list's size when empty; never
// smaller than the size) and the `_version` member.
struct ListShape {
  std::optional<std::int32_t> capacity;
  std::int32_t version = 0;
};

// The reader's limits, fixed so that no input can make it allocate without bound.
inline constexpr std::int32_t kMaxListRecords = 65536;
inline constexpr int kMaxObjectNesting = 32;
inline constexpr std::int32_t kMaxClassMembers = 4096;

namespace codec_detail {

// A list handed to the writer: records held by value or through any pointer-like handle
// (raw pointer, shared_ptr, unique_ptr), so callers that share their records need not copy.
template <class T>
struct RecordSequence {
  const void* items = nullptr;
  std::size_t count = 0;
  const T& (*at)(const void* items, std::size_t index) = nullptr;
  const T* contiguous = nullptr;  // set when the records lie in one array: no call per record

  const T& operator[](std::size_t index) const { return contiguous != nullptr ? contiguous[index] : at(items, index); }
};

template <class T, class E>
const T& RecordOf(const E& element) {
  if constexpr (std::is_same_v<std::remove_cvref_t<E>, T>) {
    return element;
  } else {
    return *element;
  }
}

template <class E, class T>
concept RecordElement = std::is_same_v<std::remove_cvref_t<E>, T> || requires(const E& e) {
  { *e } -> std::convertible_to<const T&>;
};

}  // namespace codec_detail

template <class R, class T>
concept RecordRange = std::ranges::random_access_range<const R> && std::ranges::sized_range<const R> &&
    codec_detail::RecordElement<std::ranges::range_value_t<const R>, T>;

class SaveRecordCodec {
 public:
  // Each Serialize appends one complete message to `out`. A list whose shape cannot be written
  // (capacity below its size, more than kMaxListRecords records, a string longer than Int32)
  // throws std::invalid_argument and leaves `out` as it was.
  static void Serialize(std::vector<std::uint8_t>& out, const SettingsValues& settings);
  static void Serialize(std::vector<std::uint8_t>& out, std::int32_t value);

  template <RecordRange<LevelDetails> R>
  static void Serialize(std::vector<std::uint8_t>& out, const R& levels, ListShape shape = {}) {
    SerializeLevels(out, Sequence<LevelDetails>(levels), shape);
  }
  template <RecordRange<Weapon> R>
  static void Serialize(std::vector<std::uint8_t>& out, const R& weapons, ListShape shape = {}) {
    SerializeWeapons(out, Sequence<Weapon>(weapons), shape);
  }

  // Reads the message that starts at `position` and moves `position` just past its MessageEnd,
  // so the next call reads the next message of the same data. `Root` is the root the caller
  // expects: SettingsValues, LevelList, WeaponList or std::int32_t; another root is an error.
  // On CodecError `position` is left unchanged.
  template <class Root>
  static Root Deserialize(std::span<const std::uint8_t> data, std::size_t& position) {
    constexpr auto kind = KindFor<Root>();
    return std::get<static_cast<std::size_t>(kind)>(DeserializeRoot(data, position, kind));
  }

  // As Deserialize, with the root's kind found from its class name.
  static SaveRoot DeserializeAny(std::span<const std::uint8_t> data, std::size_t& position);

 private:
  template <class Root>
  static constexpr SaveRootKind KindFor() {
    if constexpr (std::is_same_v<Root, SettingsValues>) {
      return SaveRootKind::Settings;
    } else if constexpr (std::is_same_v<Root, LevelList>) {
      return SaveRootKind::Levels;
    } else if constexpr (std::is_same_v<Root, WeaponList>) {
      return SaveRootKind::Weapons;
    } else {
      static_assert(std::is_same_v<Root, std::int32_t>,
                    "a save root is SettingsValues, LevelList, WeaponList or std::int32_t");
      return SaveRootKind::Int32;
    }
  }

  template <class T, class R>
  static codec_detail::RecordSequence<T> Sequence(const R& range) {
    codec_detail::RecordSequence<T> sequence{
        static_cast<const void*>(&range), static_cast<std::size_t>(std::ranges::size(range)),
        [](const void* items, std::size_t index) -> const T& {
          const auto& r = *static_cast<const R*>(items);
          return codec_detail::RecordOf<T>(std::ranges::begin(r)[static_cast<std::ptrdiff_t>(index)]);
        }};
    if constexpr (std::ranges::contiguous_range<const R> &&
                  std::is_same_v<std::remove_cv_t<std::ranges::range_value_t<const R>>, T>) {
      sequence.contiguous = std::ranges::data(range);
    }
    return sequence;
  }

  static void SerializeLevels(std::vector<std::uint8_t>& out, codec_detail::RecordSequence<LevelDetails> levels,
                              ListShape shape);
  static void SerializeWeapons(std::vector<std::uint8_t>& out, codec_detail::RecordSequence<Weapon> weapons,
                               ListShape shape);
  static SaveRoot DeserializeRoot(std::span<const std::uint8_t> data, std::size_t& position,
                                  std::optional<SaveRootKind> expected);
};

}  // namespace fieldops

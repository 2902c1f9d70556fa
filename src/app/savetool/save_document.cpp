/*
 * Converts between save file bytes, SaveRoot values and a JSON document. DecodeMessages and
 * EncodeMessages go between bytes and roots through SaveRecordCodec; DocumentJson and
 * DocumentRoots go between roots and text. In the document, "messages" names each root's kind,
 * "values" holds its content, and "lists" holds the capacity and version of the list roots alone,
 * in the order they occur. Text is written by hand, but read through a JSON parser and then
 * checked for kinds, members and ranges, with a DocumentError that gives the path of the bad
 * value.
 */
#include "app/savetool/save_document.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/codec/record_layouts.h"

namespace fieldops {
namespace {

// Parsed with single-precision floats, so a float written in shortest form reads back as
// exactly that float rather than through a double.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The deepest valid document has five levels: the document, the values array, a list, a weapon and
// its upgrade record.
constexpr int kMaxJsonDepth = 16;

// ---- writing ----

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : text) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative; without the
    // cast they would pass the test for control characters below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(ch);  // the codec hands out valid UTF-8 only
        }
    }
  }
  out.push_back('"');
}

// JSON has no numbers for NaN and the infinities, so they are written as the strings that Single
// accepts.
void AppendFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else if (value == 0.0f && std::signbit(value)) {
    out += "-0.0";  // "-0" would read back as the integer 0
  } else {
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.1f becomes 0.1, not the digits of its double. A whole value such as 3.0f becomes 3, which
    // is why Single takes integers too.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  }
}

void AppendInt(std::string& out, std::int64_t value) { out += std::to_string(value); }

// Each record is written and read member by member from the codec's member tables, so a
// member's name, wire order and type are stated once, where the codec declares them.
using codec_detail::Field;
using codec_detail::FieldType;

// The member table of each record type.
template <class R>
constexpr const auto& MembersOf() {
  if constexpr (std::is_same_v<R, SettingsValues>) {
    return codec_detail::kSettingsFields;
  } else if constexpr (std::is_same_v<R, LevelDetails>) {
    return codec_detail::kLevelFields;
  } else if constexpr (std::is_same_v<R, Weapon>) {
    return codec_detail::kWeaponFields;
  } else {
    // A record type without a branch above stops the build here instead of being handled with the
    // wrong table.
    static_assert(std::is_same_v<R, WeaponUpgradeSettings>);
    return codec_detail::kUpgradeFields;
  }
}

// Declared ahead because the two templates call each other: AppendMembers needs it for a weapon's
// upgrade record.
template <class R>
void AppendRecord(std::string& out, const R& record);

template <class R, std::size_t N>
void AppendMembers(std::string& out, const R& record, const std::array<Field<R>, N>& fields) {
  out.push_back('{');
  for (std::size_t i = 0; i < N; ++i) {
    const Field<R>& field = fields[i];
    if (i > 0) out.push_back(',');
    AppendString(out, field.name);
    out.push_back(':');
    // The type tag decides which of the field's member pointers is followed, so a table entry must
    // set the pointer that belongs to its type.
    switch (field.type) {
      case FieldType::Boolean: out += record.*field.boolean ? "true" : "false"; break;
      case FieldType::Int32: AppendInt(out, record.*field.int32); break;
      case FieldType::Single: AppendFloat(out, record.*field.single); break;
      case FieldType::String: {
        const std::optional<std::string>& text = record.*field.string;
        if (text) {
          AppendString(out, *text);
        } else {
          out += "null";
        }
        break;
      }
      case FieldType::Object:
        // The one object member of the records: a weapon's upgrade record.
        if constexpr (std::is_same_v<R, Weapon>) {
          // This branch names the member directly instead of going through the field, so it can
          // only be compiled for Weapon.
          if (record.weaponUpgradeSettings) {
            AppendRecord(out, *record.weaponUpgradeSettings);
          } else {
            out += "null";
          }
        }
        break;
    }
  }
  out.push_back('}');
}

template <class R>
void AppendRecord(std::string& out, const R& record) {
  AppendMembers(out, record, MembersOf<R>());
}

template <class T>
void AppendList(std::string& out, const std::vector<T>& items) {
  out.push_back('[');
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendRecord(out, items[i]);
  }
  out.push_back(']');
}

// ---- reading ----

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  // An empty path stands for the document as a whole. As this never returns, Int32, Single and
  // KindFrom can end in a call to it without a return value.
  throw DocumentError(path.empty() ? what : path + ": " + what);
}

std::string Found(const Json& j) { return std::string("found ") + j.type_name(); }

// An object with exactly the members of `fields`: a misspelt member must not silently turn into
// a zero.
template <class R, std::size_t N>
void ExpectMembers(const Json& j, const std::string& path, const std::array<Field<R>, N>& fields) {
  if (!j.is_object()) Fail(path, "expected an object, " + Found(j));
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const Field<R>& field : fields) known = known || key == field.name;
    if (!known) Fail(path, "unknown member \"" + key + "\"");
  }
  // With unknown members already refused, this makes the two sets of names equal, so the lookups
  // in MembersFrom cannot miss.
  for (const Field<R>& field : fields) {
    if (!j.contains(std::string(field.name))) Fail(path, "missing member \"" + std::string(field.name) + "\"");
  }
}

std::int32_t Int32(const Json& j, const std::string& path) {
  if (j.is_number_integer()) {
    // The parser stores non-negative integers as unsigned and negative ones as signed, and each is
    // compared in its own type. Read as signed straight away, 18446744073709551615 would turn into
    // -1 and pass.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                          : j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) Fail(path, "out of the Int32 range");
    return static_cast<std::int32_t>(j.get<std::int64_t>());
  }
  // A number written with a point or exponent is a float to the parser, so 2.0 is refused as well.
  Fail(path, "expected an Int32, " + (j.is_number_float() ? std::string("found a fraction") : Found(j)));
}

float Single(const Json& j, const std::string& path) {
  if (j.is_number_float()) {
    const float value = j.get<float>();
    if (!std::isfinite(value)) Fail(path, "out of the Single range");
    return value;
  }
  // Whole numbers come from AppendFloat or from hand-written documents. Beyond 2^24 a float cannot
  // hold each integer, so 16777217 becomes 16777216.
  if (j.is_number_unsigned()) return static_cast<float>(j.get<std::uint64_t>());
  if (j.is_number_integer()) return static_cast<float>(j.get<std::int64_t>());
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  Fail(path, "expected a number (or \"NaN\", \"Infinity\", \"-Infinity\"), " + Found(j));
}

bool Boolean(const Json& j, const std::string& path) {
  if (!j.is_boolean()) Fail(path, "expected true or false, " + Found(j));
  return j.get<bool>();
}

std::optional<std::string> OptionalString(const Json& j, const std::string& path) {
  // Null and "" stay apart: null gives no string, "" an empty one, matching what AppendMembers
  // writes for the two.
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) Fail(path, "expected a string or null, " + Found(j));
  return j.get<std::string>();
}

template <class R>
R RecordFrom(const Json& j, const std::string& path);

template <class R, std::size_t N>
R MembersFrom(const Json& j, const std::string& path, const std::array<Field<R>, N>& fields) {
  // Must come first, since the at() calls below count on each member being there.
  ExpectMembers(j, path, fields);
  R record;
  for (const Field<R>& field : fields) {
    const Json& value = j.at(std::string(field.name));
    // The path grows with the nesting: the third record of the first message is values[0][2], and
    // a member's name follows after a dot.
    const std::string at = path + "." + std::string(field.name);
    switch (field.type) {
      case FieldType::Boolean: record.*field.boolean = Boolean(value, at); break;
      case FieldType::Int32: record.*field.int32 = Int32(value, at); break;
      case FieldType::Single: record.*field.single = Single(value, at); break;
      case FieldType::String: record.*field.string = OptionalString(value, at); break;
      case FieldType::Object:
        if constexpr (std::is_same_v<R, Weapon>) {
          // A null leaves the member as a default record has it, the counterpart of the null
          // written for a weapon without upgrades.
          if (!value.is_null()) record.weaponUpgradeSettings = RecordFrom<WeaponUpgradeSettings>(value, at);
        }
        break;
    }
  }
  return record;
}

template <class R>
R RecordFrom(const Json& j, const std::string& path) {
  return MembersFrom(j, path, MembersOf<R>());
}

template <class T>
RecordList<T> ListFrom(const Json& j, const std::string& path) {
  if (!j.is_array()) Fail(path, "expected an array, " + Found(j));
  // Checked before the reserve, so an oversized array is refused before memory is set aside for
  // its records.
  if (j.size() > static_cast<std::size_t>(kMaxListRecords)) {
    Fail(path, "more than the " + std::to_string(kMaxListRecords) + " records a list may hold");
  }
  RecordList<T> list;
  list.items.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) list.items.push_back(RecordFrom<T>(j[i], path + "[" + std::to_string(i) + "]"));
  // Stands when the document has no "lists": three records then give a capacity of 3. ApplyShape
  // replaces it, and the version with it, when an entry is given.
  list.capacity = static_cast<std::int32_t>(list.items.size());
  return list;
}

SaveRootKind KindFrom(const Json& j, const std::string& path) {
  if (j.is_string()) {
    for (SaveRootKind kind : {SaveRootKind::Settings, SaveRootKind::Levels, SaveRootKind::Weapons, SaveRootKind::Int32}) {
      // Compares with the same KindName that DocumentJson writes, so the names of the two
      // directions cannot drift apart.
      if (j.get_ref<const std::string&>() == KindName(kind)) return kind;
    }
  }
  Fail(path, "expected \"settings\", \"levels\", \"weapons\" or \"int\"");
}

// Applies a `lists` entry to the next list root.
template <class List>
void ApplyShape(List& list, const Json& shape, const std::string& path) {
  // Both members are required and no others are taken, so a misspelt one cannot leave a default in
  // place unnoticed.
  if (!shape.is_object()) Fail(path, "expected an object, " + Found(shape));
  for (const auto& [key, value] : shape.items()) {
    if (key != "capacity" && key != "version") Fail(path, "unknown member \"" + key + "\"");
  }
  for (const char* key : {"capacity", "version"}) {
    if (!shape.contains(key)) Fail(path, std::string("missing member \"") + key + "\"");
  }
  const std::int32_t capacity = Int32(shape.at("capacity"), path + ".capacity");
  // A list with 5 records may state a capacity of 8 but not 4. Negative capacities fail here too,
  // as the record count is at least 0.
  if (capacity < static_cast<std::int32_t>(list.items.size())) {
    Fail(path + ".capacity", "capacity " + std::to_string(capacity) + " is smaller than the list's " +
                                 std::to_string(list.items.size()) + " records");
  }
  list.capacity = capacity;
  list.version = Int32(shape.at("version"), path + ".version");
}

}  // namespace

std::string DocumentJson(std::span<const SaveRoot> roots) {
  std::string out = "{\"messages\":[";
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendString(out, KindName(KindOf(roots[i])));
  }
  out += "],\"values\":[";
  // Gathered in the same pass that writes the values and appended after them, since only list
  // roots have a capacity and version to record.
  std::string lists;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (i > 0) out.push_back(',');
    std::visit(
        [&](const auto& root) {
          using T = std::decay_t<decltype(root)>;
          if constexpr (std::is_same_v<T, SettingsValues>) {
            AppendRecord(out, root);
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            AppendInt(out, root);
          } else {
            AppendList(out, root.items);
            // Tests the gathered text and not i, because other roots add no entry: with settings
            // before levels, a test of i > 0 would start the array with a comma.
            if (!lists.empty()) lists.push_back(',');
            lists += "{\"capacity\":" + std::to_string(root.capacity) + ",\"version\":" + std::to_string(root.version) + "}";
          }
        },
        roots[i]);
  }
  out += "],\"lists\":[" + lists + "]}";
  return out;
}

std::vector<SaveRoot> DocumentRoots(std::string_view text) {
  Json document;
  try {
    // Depth is bounded so a hostile document cannot exhaust the stack of the value tree.
    document = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxJsonDepth) throw DocumentError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return true;
    });
  } catch (const Json::parse_error& error) {
    // nlohmann counts bytes from 1; offsets here count from 0 like the save files'.
    const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    std::string what = error.what();
    // Cuts off the library's bracketed exception tag and keeps its text from "parse error" on,
    // since the position is already given above.
    if (const auto colon = what.find("parse error"); colon != std::string::npos) what = what.substr(colon);
    throw DocumentError("invalid JSON at offset " + std::to_string(offset) + ": " + what);
  } catch (const Json::exception& error) {
    // A number beyond every range: nlohmann reports it without a position.
    std::string what = error.what();
    if (const auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
    throw DocumentError("invalid JSON: " + what);
  }
  // Both keys must be known to exist before the [] lookups below, which on a non-const object
  // would insert a null for a missing one.
  if (!document.is_object() || !document.contains("messages") || !document.contains("values")) {
    Fail("", "expected an object with \"messages\" and \"values\"");
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "messages" && key != "values" && key != "lists") Fail("", "unknown member \"" + key + "\"");
  }
  const Json& kinds = document["messages"];
  const Json& values = document["values"];
  if (!kinds.is_array()) Fail("messages", "expected an array, " + Found(kinds));
  if (!values.is_array()) Fail("values", "expected an array, " + Found(values));
  // Equal sizes let the loop below use one index for both arrays.
  if (kinds.size() != values.size()) {
    Fail("values", "holds " + std::to_string(values.size()) + " values for " + std::to_string(kinds.size()) + " messages");
  }
  // DecodeMessages never returns an empty list either, so a document without messages matches no
  // save file.
  if (kinds.empty()) Fail("messages", "a save file holds at least one message");

  std::vector<SaveRoot> roots;
  std::size_t listCount = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string path = "values[" + std::to_string(i) + "]";
    switch (KindFrom(kinds[i], "messages[" + std::to_string(i) + "]")) {
      case SaveRootKind::Settings: roots.emplace_back(RecordFrom<SettingsValues>(values[i], path)); break;
      case SaveRootKind::Int32: roots.emplace_back(Int32(values[i], path)); break;
      case SaveRootKind::Levels:
        roots.emplace_back(ListFrom<LevelDetails>(values[i], path));
        ++listCount;
        break;
      case SaveRootKind::Weapons:
        roots.emplace_back(ListFrom<Weapon>(values[i], path));
        ++listCount;
        break;
    }
  }

  // Optional, so a hand-written document can leave it out; the lists then keep the capacity
  // ListFrom gave them.
  if (document.contains("lists")) {
    const Json& lists = document["lists"];
    if (!lists.is_array()) Fail("lists", "expected an array, " + Found(lists));
    // The equal count keeps lists[next++] in range below and leaves no entry unused.
    if (lists.size() != listCount) {
      Fail("lists", "holds " + std::to_string(lists.size()) + " entries for " + std::to_string(listCount) + " list messages");
    }
    // Moves on only at list roots. For settings, levels, weapons the levels take lists[0] and the
    // weapons lists[1].
    std::size_t next = 0;
    for (SaveRoot& root : roots) {
      const std::string path = "lists[" + std::to_string(next) + "]";
      if (auto* levels = std::get_if<LevelList>(&root)) {
        ApplyShape(*levels, lists[next++], path);
      } else if (auto* weapons = std::get_if<WeaponList>(&root)) {
        ApplyShape(*weapons, lists[next++], path);
      }
    }
  }
  return roots;
}

std::vector<SaveRoot> DecodeMessages(std::span<const std::uint8_t> bytes, std::vector<std::size_t>* starts) {
  std::vector<SaveRoot> roots;
  std::size_t position = 0;
  do {
    // Noted before the read, because position moves on with it.
    if (starts != nullptr) starts->push_back(position);
    // The loop relies on this call to move position past the message it read; nothing else
    // advances it. As the test comes last, empty input also reaches the codec instead of giving an
    // empty result.
    roots.push_back(SaveRecordCodec::DeserializeAny(bytes, position));
  } while (position < bytes.size());
  return roots;
}

std::vector<std::uint8_t> EncodeMessages(std::span<const SaveRoot> roots) {
  std::vector<std::uint8_t> bytes;
  for (const SaveRoot& root : roots) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          // Lists go out with their stored capacity and version, so a decoded file keeps them when
          // it is encoded again. Messages are appended to one buffer in root order, with nothing
          // added between them here.
          if constexpr (std::is_same_v<T, LevelList> || std::is_same_v<T, WeaponList>) {
            SaveRecordCodec::Serialize(bytes, value.items, ListShape{value.capacity, value.version});
          } else {
            SaveRecordCodec::Serialize(bytes, value);
          }
        },
        root);
  }
  return bytes;
}

}  // namespace fieldops

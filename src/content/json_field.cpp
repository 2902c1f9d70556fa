/*
 * Reads typed, range-checked values out of JSON data files and reports a bad one by throwing
 * ContentError with the file, the path to the value and the problem. ReadJsonFile loads the text
 * under a size limit and passes it to ParseJsonText, which also limits the depth. A JsonField is
 * then a view of one value in the parsed document, so the document must outlive it. Stepping to a
 * member or an entry makes a new field with a longer path, and the typed readers check first the
 * kind of value, then its limits.
 */
#include "content/json_field.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

namespace fieldops {

namespace {

// Supplies the words after "found" in a message. Signed and unsigned numbers share one wording,
// since the difference is the parser's and means nothing to the writer of the data.
std::string_view TypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "an unknown value";
  }
}

// A limit as it is written in code, "0.01" rather than the double nearest its float.
std::string Shortest(float value) {
  // Without a precision, to_chars gives the fewest digits that read back as the same float, well
  // under 32 characters. It writes no terminator, so the string is cut at result.ptr.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Quoted(std::string_view key) {
  std::string s = "\"";
  s.append(key).append("\"");
  return s;
}

}  // namespace

void JsonField::Fail(std::string_view problem) const { throw ContentError(file_, path_, problem); }

// A null where a list belongs gives "expected an array, found null".
void JsonField::Expect(bool ok, std::string_view expected) const {
  if (ok) return;
  std::string problem = "expected ";
  problem.append(expected).append(", found ").append(TypeName(*value_));
  Fail(problem);
}

std::string JsonField::Child(std::string_view key) const {
  // The root has an empty path, so its members start without a dot: "player", then "player.speed".
  if (path_.empty()) return std::string(key);
  std::string p = path_;
  p.append(".").append(key);
  return p;
}

JsonField JsonField::operator[](std::string_view key) const {
  Expect(value_->is_object(), "an object");
  const auto it = value_->find(key);
  if (it == value_->end()) Fail("missing field " + Quoted(key));
  return JsonField(*it, file_, Child(key));
}

std::optional<JsonField> JsonField::Optional(std::string_view key) const {
  Expect(value_->is_object(), "an object");
  const auto it = value_->find(key);
  // Only an absent key counts as missing. A key present with null gives a field, so IntOr and its
  // like throw on it and do not use the fallback.
  if (it == value_->end()) return std::nullopt;
  return JsonField(*it, file_, Child(key));
}

bool JsonField::Has(std::string_view key) const {
  Expect(value_->is_object(), "an object");
  return value_->contains(key);
}

void JsonField::AllowOnly(std::initializer_list<std::string_view> keys) const {
  AllowOnly(std::span<const std::string_view>(keys.begin(), keys.size()));
}

void JsonField::AllowOnly(std::span<const std::string_view> keys) const {
  Expect(value_->is_object(), "an object");
  for (const auto& [key, value] : value_->items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    // Fails through a field made for the stray member, so the reported path leads to that member
    // and not to the object around it.
    if (!known) JsonField(value, file_, Child(key)).Fail("unknown field " + Quoted(key));
  }
}

std::size_t JsonField::Size(std::size_t minCount, std::size_t maxCount) const {
  Expect(value_->is_array(), "an array");
  const std::size_t n = value_->size();
  if (n < minCount) Fail("needs at least " + std::to_string(minCount) + " entries, has " + std::to_string(n));
  if (n > maxCount) Fail("allows at most " + std::to_string(maxCount) + " entries, has " + std::to_string(n));
  return n;
}

JsonField JsonField::At(std::size_t index) const {
  Expect(value_->is_array(), "an array");
  if (index >= value_->size()) Fail("has no entry " + std::to_string(index));
  // Entries add their index to the path, as in "waves[2]"; the next member then gives
  // "waves[2].count".
  return JsonField((*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

int JsonField::Int(int minValue, int maxValue) const {
  // True for signed and unsigned whole numbers, but not for 5.0, which is parsed as a float.
  // Unsigned values are capped at 2^62 before the cast, which keeps them positive and still far
  // above the largest int, so they fail the range check.
  Expect(value_->is_number_integer(), "a whole number");
  // Compared as 64-bit first, so a value beyond int is refused rather than wrapped.
  const auto wide = value_->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                       value_->get<unsigned long long>(), 1ull << 62))
                                                 : value_->get<long long>();
  if (wide < minValue || wide > maxValue) {
    Fail("must lie between " + std::to_string(minValue) + " and " + std::to_string(maxValue) +
         ", is " + std::to_string(wide));
  }
  return static_cast<int>(wide);
}

float JsonField::Float(float minValue, float maxValue) const {
  // Whole numbers are accepted too, so 3 may stand for 3.0.
  Expect(value_->is_number(), "a number");
  const double v = value_->get<double>();
  if (!std::isfinite(v) || v < static_cast<double>(minValue) || v > static_cast<double>(maxValue)) {
    std::string problem = "must lie between ";
    problem.append(Shortest(minValue)).append(" and ").append(Shortest(maxValue));
    problem.append(", is ").append(value_->dump());
    Fail(problem);
  }
  return static_cast<float>(v);
}

bool JsonField::Bool() const {
  Expect(value_->is_boolean(), "true or false");
  return value_->get<bool>();
}

std::string JsonField::String(std::size_t maxLength, bool allowEmpty) const {
  Expect(value_->is_string(), "a string");
  // Taken by reference, so the text is copied only after both checks pass. The length counts
  // bytes, so a letter outside ASCII counts as two or more in UTF-8.
  const auto& s = value_->get_ref<const std::string&>();
  if (s.empty() && !allowEmpty) Fail("must not be empty");
  if (s.size() > maxLength) Fail("is longer than " + std::to_string(maxLength) + " bytes");
  return s;
}

int JsonField::IntOr(std::string_view key, int fallback, int minValue, int maxValue) const {
  const auto f = Optional(key);
  // The fallback is returned as it is, without a check against the limits; those apply to a value
  // from the file.
  return f ? f->Int(minValue, maxValue) : fallback;
}

float JsonField::FloatOr(std::string_view key, float fallback, float minValue, float maxValue) const {
  const auto f = Optional(key);
  return f ? f->Float(minValue, maxValue) : fallback;
}

bool JsonField::BoolOr(std::string_view key, bool fallback) const {
  const auto f = Optional(key);
  return f ? f->Bool() : fallback;
}

JsonDocument ParseJsonText(std::string_view text, std::string_view fileName) {
  JsonDocument doc;
  doc.file = std::string(fileName);
  // Checked here as well as in ReadJsonFile, because text can arrive without coming from a file.
  if (text.size() > kMaxDataFileBytes) {
    throw ContentError(fileName, "", "is larger than " + std::to_string(kMaxDataFileBytes) + " bytes");
  }
  // The depth is refused while parsing, before a deep document is built (and later torn down
  // recursively).
  const nlohmann::json::parser_callback_t limitDepth =
      [&fileName](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxJsonDepth) {
          throw ContentError(fileName, "", "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        // True keeps the parsed element; false would make the parser drop it from the document.
        return true;
      };
  try {
    doc.root = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
  } catch (const nlohmann::json::parse_error& e) {
    std::string problem = "is not valid JSON (";
    problem.append(e.what()).append(")");
    throw ContentError(fileName, "", problem);
  }
  return doc;
}

JsonDocument ReadJsonFile(const std::filesystem::path& directory, std::string_view fileName) {
  const std::filesystem::path path = directory / std::filesystem::path(fileName);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Tested before ec, which may also be set for a missing file, so that this case gets its own
  // message.
  if (status.type() == std::filesystem::file_type::not_found) {
    throw ContentError(fileName, "", "is missing from the data folder " + directory.string());
  }
  if (ec || status.type() != std::filesystem::file_type::regular) {
    throw ContentError(fileName, "", "is not a readable file (" + path.string() + ")");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(fileName, "", "cannot be opened (" + path.string() + ")");
  std::string text;
  char buffer[8192];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually falls short and ends the loop, but its bytes still count, so gcount is
    // appended before the stream is tested again. Checking the size per block keeps the text
    // within one buffer of the limit.
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxDataFileBytes) {
      throw ContentError(fileName, "", "is larger than " + std::to_string(kMaxDataFileBytes) + " bytes");
    }
  }
  // Reaching the end sets the fail and end flags, which is normal here; only bad() means a real
  // read error.
  if (in.bad()) throw ContentError(fileName, "", "could not be read (" + path.string() + ")");
  return ParseJsonText(text, fileName);
}

}  // namespace fieldops

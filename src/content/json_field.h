#pragma once
// JsonField: one value of a data file together with where it sits ("sections[2].floor[0]"), so
// every reading operation can refuse a wrong value with a ContentError that names the file and
// the field. Readers ask for exactly the type and range they need; anything else is an error,
// and so is a key the reader does not know (a misspelt key would otherwise be silently ignored
// and its default used).
//
// Files are treated as hostile: ReadJsonFile refuses files above a size limit and documents
// nested deeper than a depth limit before anything is built from them, and every array reader
// takes the most entries it accepts.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/content_error.h"

namespace fieldops {

class JsonField {
 public:
  /// The root of a parsed file.
  JsonField(const nlohmann::json& value, std::string file) : value_(&value), file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

  /// A required member of an object.
  JsonField operator[](std::string_view key) const;
  /// A member that may be left out.
  std::optional<JsonField> Optional(std::string_view key) const;
  bool Has(std::string_view key) const;
  /// Refuses any member not named here (the value must be an object).
  void AllowOnly(std::initializer_list<std::string_view> keys) const;
  void AllowOnly(std::span<const std::string_view> keys) const;

  /// The value must be an array of at most `maxCount` entries (and at least `minCount`).
  std::size_t Size(std::size_t minCount, std::size_t maxCount) const;
  JsonField At(std::size_t index) const;

  int Int(int minValue, int maxValue) const;
  float Float(float minValue, float maxValue) const;
  bool Bool() const;
  /// A string of at most `maxLength` bytes; empty strings are refused unless `allowEmpty`.
  std::string String(std::size_t maxLength, bool allowEmpty = false) const;

  /// The optional member's value, or `fallback` when it is left out.
  int IntOr(std::string_view key, int fallback, int minValue, int maxValue) const;
  float FloatOr(std::string_view key, float fallback, float minValue, float maxValue) const;
  bool BoolOr(std::string_view key, bool fallback) const;

  /// Throws a ContentError naming this field.
  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  JsonField(const nlohmann::json& value, std::string file, std::string path)
      : value_(&value), file_(std::move(file)), path_(std::move(path)) {}
  void Expect(bool ok, std::string_view expected) const;
  std::string Child(std::string_view key) const;

  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

/// A parsed data file. The document owns the values its JsonFields point into.
struct JsonDocument {
  std::string file;
  nlohmann::json root;
  JsonField Root() const { return JsonField(root, file); }
};

/// Limits on what a data file may be.
constexpr std::size_t kMaxDataFileBytes = 1u << 20;
constexpr int kMaxJsonDepth = 32;

/// Reads and parses `directory / fileName`. A missing or unreadable file, one above
/// kMaxDataFileBytes, text that is not JSON or nests deeper than kMaxJsonDepth: ContentError
/// naming the file.
JsonDocument ReadJsonFile(const std::filesystem::path& directory, std::string_view fileName);
/// Parses text as if it were the file `fileName` (tests, tools).
JsonDocument ParseJsonText(std::string_view text, std::string_view fileName);

}  // namespace fieldops

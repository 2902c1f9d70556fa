#pragma once
// Shared by the codec tests: the fixture files, their JSON as records, and a builder for
// hand-made messages.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/codec/save_record_codec.h"

namespace fieldops::testing {

std::filesystem::path FixtureDir();
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
nlohmann::json ReadJson(const std::filesystem::path& path);

// Every fixture file that has a JSON twin.
std::vector<std::string> FixtureNames();
// A file name as a test name: letters and digits, the rest '_'.
std::string TestName(std::string fileName);

// The roots that a fixture JSON document describes; floats are taken as single precision.
std::vector<SaveRoot> RootsFromJson(const nlohmann::json& document);

// Decodes every message of `data`.
std::vector<SaveRoot> DecodeAll(std::span<const std::uint8_t> data);

// Writes a root the way the fixtures were written: lists with their own capacity and version.
void Encode(std::vector<std::uint8_t>& out, const SaveRoot& root);

// Hand-made messages, byte by byte.
class MessageBuilder {
 public:
  struct Member {
    std::string name;
    std::uint8_t type;                // BinaryType code
    std::vector<std::uint8_t> extra;  // its additional type information
  };
  static Member Primitive(std::string name, std::uint8_t primitive) { return {std::move(name), 0, {primitive}}; }
  static Member String(std::string name) { return {std::move(name), 1, {}}; }
  static Member Object(std::string name) { return {std::move(name), 2, {}}; }
  static Member Class(std::string name, std::string_view className, std::int32_t library);

  MessageBuilder& U8(std::uint8_t value);
  MessageBuilder& I32(std::int32_t value);
  MessageBuilder& F32(float value);
  MessageBuilder& Text(std::string_view text);
  MessageBuilder& Header(std::int32_t rootId = 1);
  MessageBuilder& Library(std::int32_t id = 2);
  MessageBuilder& ClassRecord(bool system, std::int32_t id, std::string_view name, const std::vector<Member>& members,
                              std::int32_t library = 2);
  MessageBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId);
  MessageBuilder& String(std::int32_t id, std::string_view text);
  MessageBuilder& Reference(std::int32_t id);
  MessageBuilder& Null();
  MessageBuilder& End();
  // A single-dimension array of `elementClass` objects of the game library (id 2).
  MessageBuilder& ClassArray(std::int32_t id, std::int32_t length, std::string_view elementClass);
  // The list frame: list 1 with `_items` -> 3, `_size`, `_version` 0, then array 3's header.
  MessageBuilder& LevelListFrame(std::int32_t size, std::int32_t length);
  // A LevelDetails record's eleven values after its record header.
  MessageBuilder& LevelValues(std::int32_t nameId, std::string_view name, std::int32_t levelID);
  // The LevelDetails class record (11 members).
  MessageBuilder& LevelClass(std::int32_t id);

  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace fieldops::testing

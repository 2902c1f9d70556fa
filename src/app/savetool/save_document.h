#pragma once
// The JSON form of a save file's messages, as `fieldops save` prints and reads it:
//   {"messages":["settings","int",...],"values":[...],"lists":[{"capacity":C,"version":V},...]}
// `messages` names each root's kind, `values` holds the roots with members in wire order,
// `lists` the element-array capacity and `_version` of each list message, in order.

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/save_record_codec.h"

namespace fieldops {

// A document that cannot be turned into messages: bad JSON (with the byte offset) or a value
// of the wrong shape (with its path, such as "values[1][0].levelID").
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Floats are written in their shortest round-trip form; the three non-finite values, which
// JSON has no numbers for, as the strings "NaN", "Infinity" and "-Infinity".
std::string DocumentJson(std::span<const SaveRoot> roots);

// The roots a document describes. A list without an entry in `lists` gets capacity = size
// and `_version` 0. Every member must be present with its type; unknown keys are refused.
std::vector<SaveRoot> DocumentRoots(std::string_view json);

// Every message of a save file, in order; at least one. `starts`, when given, receives the
// offset at which each message begins.
std::vector<SaveRoot> DecodeMessages(std::span<const std::uint8_t> bytes, std::vector<std::size_t>* starts = nullptr);

// The file holding `roots` in order, each list with its own capacity and `_version`.
std::vector<std::uint8_t> EncodeMessages(std::span<const SaveRoot> roots);

}  // namespace fieldops

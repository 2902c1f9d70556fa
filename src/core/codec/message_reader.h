#pragma once
// Reads one message: every record into an object table, then the root's records out of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/codec/save_record_codec.h"

namespace fieldops::codec_detail {

// Whether a message in this codec's own layout may take the fast path. Both paths give the
// same result; tests and the fuzz target compare them.
enum class FastPath : std::uint8_t { Allowed, Off };

// Decodes the message at `position`; on success moves `position` past its MessageEnd.
SaveRoot ReadMessage(std::span<const std::uint8_t> data, std::size_t& position, std::optional<SaveRootKind> expected,
                     FastPath fastPath = FastPath::Allowed);

}  // namespace fieldops::codec_detail

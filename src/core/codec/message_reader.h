#pragma once
// Reads one message: every record into an object table, then the root's records out of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/codec/save_record_codec.h"

namespace fieldops::codec_detail {

// Decodes the message at `position`; on success moves `position` past its MessageEnd.
SaveRoot ReadMessage(std::span<const std::uint8_t> data, std::size_t& position, std::optional<SaveRootKind> expected);

}  // namespace fieldops::codec_detail

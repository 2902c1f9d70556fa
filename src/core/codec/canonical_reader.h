#pragma once
// The reader's fast path: a message laid out exactly as this codec writes it (which is also
// how the reference writer lays it out) is decoded in one straight pass, without the general
// reader's object table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/codec/save_record_codec.h"

namespace fieldops::codec_detail {

// The root of the message at `position`, and `position` moved past it, when the message has
// that layout and decodes; nothing otherwise, leaving `position` alone. It never fails: any
// other message, valid or not, is left to the general reader, which also owns every error.
std::optional<SaveRoot> ReadCanonicalMessage(std::span<const std::uint8_t> data, std::size_t& position,
                                             std::optional<SaveRootKind> expected);

}  // namespace fieldops::codec_detail

// Feeds arbitrary bytes to the save decoder. Besides the sanitizers' checks it holds the codec
// to two properties: the reader's fast path and its general path agree on every input, and
// whatever the codec decodes it writes back in a form that decodes to the same records, so a
// loaded save can always be saved and loaded again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/codec/message_reader.h"
#include "core/codec/save_record_codec.h"

namespace {

using fieldops::LevelList;
using fieldops::ListShape;
using fieldops::SaveRecordCodec;
using fieldops::SaveRoot;
using fieldops::WeaponList;

void Encode(std::vector<std::uint8_t>& out, const SaveRoot& root) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, LevelList> || std::is_same_v<T, WeaponList>) {
          SaveRecordCodec::Serialize(out, value.items, ListShape{value.capacity, value.version});
        } else {
          SaveRecordCodec::Serialize(out, value);
        }
      },
      root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::size_t position = 0;
  while (position < bytes.size()) {
    const std::size_t before = position;
    SaveRoot root;
    std::size_t generalEnd = before;
    bool generalDecodes = true;
    std::vector<std::uint8_t> generalBytes;
    try {
      Encode(generalBytes, fieldops::codec_detail::ReadMessage(bytes, generalEnd, std::nullopt,
                                                               fieldops::codec_detail::FastPath::Off));
    } catch (const fieldops::CodecError&) {
      generalDecodes = false;
    }
    try {
      root = SaveRecordCodec::DeserializeAny(bytes, position);
    } catch (const fieldops::CodecError&) {
      if (position != before) std::abort();  // a failed read must not move the position
      if (generalDecodes) std::abort();      // the fast path refused what the general path reads
      break;
    }
    if (position <= before || !generalDecodes || position != generalEnd) std::abort();

    // Compared as bytes, not records, so that NaN floats compare equal to themselves.
    std::vector<std::uint8_t> once;
    Encode(once, root);
    if (once != generalBytes) std::abort();  // the two paths decoded different records
    std::size_t again = 0;
    const SaveRoot reread = SaveRecordCodec::DeserializeAny(once, again);  // throws, and so fails, if unreadable
    if (again != once.size()) std::abort();
    std::vector<std::uint8_t> twice;
    Encode(twice, reread);
    if (twice != once) std::abort();
  }
  return 0;
}

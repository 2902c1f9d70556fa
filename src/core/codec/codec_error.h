#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace fieldops {

// A save message that cannot be decoded. `offset` is the byte position, from the start of the
// data handed to the decoder, of the record or value at fault; what() reads
// "<reason> at offset <offset>".
class CodecError : public std::runtime_error {
 public:
  CodecError(std::string reason, std::size_t offset)
      : std::runtime_error(reason + " at offset " + std::to_string(offset)),
        reason_(std::move(reason)),
        offset_(offset) {}

  const std::string& reason() const noexcept { return reason_; }
  std::size_t offset() const noexcept { return offset_; }

 private:
  std::string reason_;
  std::size_t offset_;
};

}  // namespace fieldops

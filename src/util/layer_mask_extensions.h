#pragma once
// Layer-mask tests for physics queries and filters.

#include <bit>
#include <cstdint>

namespace fieldops {

class LayerMaskExtensions {
 public:
  /// Whether the layer's bit is set in `mask`. The shift count is taken modulo 32, so layer 33
  /// tests bit 1 and a negative layer wraps the same way.
  static constexpr bool MaskContains(int mask, int layerNumber) {
    const auto bits = std::bit_cast<std::uint32_t>(mask);
    const std::uint32_t layerBit = std::uint32_t{1} << (static_cast<unsigned>(layerNumber) & 31u);
    return bits == (bits | layerBit);
  }
};

}  // namespace fieldops

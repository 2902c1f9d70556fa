#pragma once
// Bit helpers over the 32 bits of an int, bit 31 being the sign bit.

#include <array>
#include <bit>
#include <cstdint>

namespace fieldops {

class IntExtensions {
 public:
  /// Entry i is 1 << i; entry 31 is the sign bit alone (-2^31).
  static constexpr std::array<int, 32> POWERS_OF_2 = [] {
    std::array<int, 32> table{};
    for (int i = 0; i < 32; ++i) table[i] = std::bit_cast<int>(std::uint32_t{1} << i);
    return table;
  }();

  /// The lowest set bit's index, -1 when no bit is set.
  static constexpr int indexOfFirstTrueBit(int value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return bits == 0 ? -1 : std::countr_zero(bits);
  }
  /// The lowest clear bit's index, -1 when all 32 bits are set.
  static constexpr int indexOfFirstFalseBit(int value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return bits == ~std::uint32_t{0} ? -1 : std::countr_one(bits);
  }
};

}  // namespace fieldops

/*
 * Flips an int's sign by one engine random draw per call.
 */
#include "util/numerical_extensions.h"

#include <cstdint>

#include "engine/math/random.h"

namespace fieldops {

int NumericalExtensions::WithRandomSign(int value, float negativeProbability) {
  if (Random::value() < negativeProbability) {
    // Subtracts as unsigned because negating the most negative int would overflow.
    return static_cast<int>(0u - static_cast<std::uint32_t>(value));
  }
  return value;
}

}  // namespace fieldops

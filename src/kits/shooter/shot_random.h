#pragma once
// ShotRandom: the seedable random numbers behind shot spread. A small generator of the kit's own
// (xorshift, 64-bit state), so that a seeded run spreads its shots the same way every time.
// Seed it together with the rest of the game (`fieldops play --seed`, the tests).

#include <cstdint>

namespace fieldops {

class ShotRandom {
 public:
  static void InitState(std::uint64_t seed);
  /// Uniform in [min, max].
  static float Range(float min, float max);
  /// Uniform in [0, 1].
  static float value();

 private:
  static std::uint64_t Next();
};

}  // namespace fieldops

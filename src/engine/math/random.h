#pragma once
// Random: the engine's seedable random numbers.
//
// The generator (xoshiro128**) and every distribution are our own, so one seed gives the same
// values on every compiler, library and build, sanitizers or not: a seeded run of the game is
// reproducible frame for frame. Each Engine starts from the same default seed.

#include <cstdint>

#include "engine/math/math.h"

namespace fieldops {

class Random {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x5eed1234u;

  static void InitState(std::uint32_t seed);
  /// A uniform float in [0, 1], both ends included.
  static float value();
  /// A uniform integer in [min, max), the upper end excluded; min when max <= min.
  static int Range(int min, int max);
  /// A uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  /// A uniform point inside the unit sphere (length at most 1).
  static Vector3 insideUnitSphere();
  /// A uniform point inside the unit circle.
  static Vector2 insideUnitCircle();
  /// The next raw 32 bits; for code that needs its own distribution.
  static std::uint32_t NextUInt();
};

}  // namespace fieldops

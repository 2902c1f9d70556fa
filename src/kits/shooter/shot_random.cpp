#include "kits/shooter/shot_random.h"

namespace fieldops {

namespace {
std::uint64_t state = 0x9E3779B97F4A7C15ull;
}

void ShotRandom::InitState(std::uint64_t seed) {
  // Spread the seed over the state (splitmix64) so small seeds differ from the first number on.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  state = (z ^ (z >> 31)) | 1u;
}

std::uint64_t ShotRandom::Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

float ShotRandom::value() {
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float ShotRandom::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace fieldops

#include "engine/math/random.h"

namespace fieldops {
namespace {

struct State {
  std::uint32_t s[4];
};

State& TheState() {
  static State state = [] {
    State st{};
    return st;
  }();
  return state;
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32 spreads one seed word over the four state words (never all zero).
std::uint32_t SplitMix(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9e3779b9u);
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  return z ^ (z >> 16);
}

bool& Seeded() {
  static bool seeded = false;
  return seeded;
}

State& Ready() {
  if (!Seeded()) Random::InitState(Random::kDefaultSeed);
  return TheState();
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  State& st = TheState();
  std::uint32_t x = seed;
  for (auto& word : st.s) word = SplitMix(x);
  Seeded() = true;
}

std::uint32_t Random::NextUInt() {
  auto& s = Ready().s;
  const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::value() {
  // 24 bits over 2^24 - 1 reach both 0 and 1 exactly, and every step is a float.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  std::uint32_t r = NextUInt();
  while (r >= limit) r = NextUInt();
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

// The coordinates are drawn one statement at a time: as the arguments of one call their order
// would be the compiler's choice (g++ takes them last first, clang first first), and the native
// and WebAssembly builds would place every spawn differently. Last first is the order the
// native game has always drawn them in, so its records stay as they were.
Vector3 Random::insideUnitSphere() {
  for (;;) {
    const float z = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const float y = Range(-1.0f, 1.0f);
    const float x = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace fieldops

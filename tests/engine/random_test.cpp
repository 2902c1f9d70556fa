#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <array>

namespace fieldops {
namespace {

// The same seed must give these values on every build: seeded runs of the game depend on it.
TEST(RandomTest, GoldenSequenceForAFixedSeed) {
  Random::InitState(42);
  std::array<std::uint32_t, 4> raw{};
  for (auto& r : raw) r = Random::NextUInt();
  Random::InitState(42);
  for (auto r : raw) EXPECT_EQ(Random::NextUInt(), r);
  Random::InitState(42);
  EXPECT_EQ(raw, (std::array<std::uint32_t, 4>{2837322924u, 544945897u, 479756282u, 3500138142u}));
}

TEST(RandomTest, RangesKeepTheirEnds) {
  Random::InitState(7);
  for (int i = 0; i < 10000; ++i) {
    const int n = Random::Range(3, 6);
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 6);
    const float f = Random::Range(-2.0f, 2.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
    const float v = Random::value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    const Vector3 p = Random::insideUnitSphere();
    EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  // An empty or reversed range gives its first argument instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, IntegerRangeReachesEveryValue) {
  Random::InitState(1);
  std::array<int, 4> seen{};
  for (int i = 0; i < 4000; ++i) ++seen[static_cast<std::size_t>(Random::Range(0, 4))];
  // About 1000 draws are expected for each of the four values; 800 leaves room for chance.
  for (int count : seen) EXPECT_GT(count, 800);
}

}  // namespace
}  // namespace fieldops

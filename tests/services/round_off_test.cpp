#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "services/tarn_analytics_manager.h"

namespace fieldops {
namespace {

struct RoundOffCase {
  std::int32_t i;
  std::int32_t roundTo;
  std::int32_t expected;
};

class RoundOffTest : public ::testing::TestWithParam<RoundOffCase> {};

TEST_P(RoundOffTest, RoundsToNearestMultipleWithHalvesToEven) {
  const RoundOffCase c = GetParam();
  EXPECT_EQ(TarnAnalyticsManager::RoundOff(c.i, c.roundTo), c.expected)
      << "RoundOff(" << c.i << ", " << c.roundTo << ")";
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundOffTest,
    ::testing::Values(
        // The worked examples with roundTo 20.
        RoundOffCase{29, 20, 20}, RoundOffCase{30, 20, 40}, RoundOffCase{50, 20, 40},
        RoundOffCase{10, 20, 0}, RoundOffCase{-30, 20, -40},
        // Halves go to the even quotient: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -2.5 -> -2.
        RoundOffCase{1, 2, 0}, RoundOffCase{3, 2, 4}, RoundOffCase{5, 2, 4},
        RoundOffCase{-1, 2, 0}, RoundOffCase{-5, 2, -4}, RoundOffCase{70, 20, 80},
        // Not a half: ordinary nearest.
        RoundOffCase{31, 20, 40}, RoundOffCase{-29, 20, -20}, RoundOffCase{40, 20, 40},
        RoundOffCase{7, 1, 7}, RoundOffCase{0, 20, 0},
        // A negative step has the same multiples.
        RoundOffCase{29, -20, 20}, RoundOffCase{30, -20, 40},
        // No multiples of 0 to round to: the value comes back unchanged.
        RoundOffCase{29, 0, 29}, RoundOffCase{-7, 0, -7}, RoundOffCase{kMin, 0, kMin},
        // Single precision turns INT_MAX into 2^31, past the range: saturate, never wrap.
        RoundOffCase{kMax, 1, kMax}, RoundOffCase{kMin, 1, kMin}, RoundOffCase{kMax, kMax, kMax},
        RoundOffCase{kMin, -1, kMin}));

}  // namespace
}  // namespace fieldops

// The wave rule: the first wave, the plan after it and the largest wave, which the level
// catalogue, the wave spawner and the enemy pool's size all take from here.

#include <vector>

#include <gtest/gtest.h>

#include "core/wave_plan.h"

namespace fieldops {
namespace {

TEST(WavePlan, TheFirstWaveIsHalfTheTargetAndATargetOfOneOrTwoIsOneWave) {
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {7, 3}, {10, 5}, {11, 5}, {23, 11}};
  for (const auto& c : cases) EXPECT_EQ(FirstWaveOf(c[0]), c[1]) << "target " << c[0];
}

TEST(WavePlan, OneEntryPerMultipleOfTheFirstWaveBelowTheKillTarget) {
  struct Case {
    int kills, first, increment;
    std::vector<int> plan;
    int largest;  // of a level whose first wave follows the rule
  };
  const Case cases[] = {
      {11, 5, 1, {5, 6}, 6}, {13, 6, 2, {6, 8}, 8}, {13, 4, 2, {4, 6, 8}, 8}, {10, 5, 1, {5}, 5},
      {2, 2, 1, {}, 2},      {7, 3, 1, {3, 4}, 4},  {1, 1, 1, {}, 1},         {23, 11, 1, {11, 12}, 12},
      {3, 1, 1, {1, 2}, 2},   {0, 0, 1, {}, 0},
  };
  std::vector<int> plan = {99};  // replaced, not appended to
  for (const Case& c : cases) {
    PlanWaves(c.first, c.kills, c.increment, plan);
    EXPECT_EQ(plan, c.plan) << c.kills << " kills, first wave " << c.first;
    if (FirstWaveOf(c.kills) == c.first) {
      EXPECT_EQ(LargestWaveOf(c.kills, c.increment), c.largest) << c.kills;
    }
  }
  PlanWaves(-1, 10, 1, plan);
  EXPECT_TRUE(plan.empty()) << "a first wave of no enemies has no multiples to plan by";
}

}  // namespace
}  // namespace fieldops

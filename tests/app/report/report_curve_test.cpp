// The curve check on small tallies whose verdict is known: a band off the written curve, a rise
// within a section, and a stronger player falling behind a weaker one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/report/report_curve.h"

namespace fieldops {
namespace {

/// A player's group: band b of section 0 has each of its levels won `first` times of `second`,
/// the wins with 60 seconds played.
ReportTally::Group Played(const std::string& player, const std::vector<std::pair<int, int>>& wonPlayedByBand) {
  ReportTally::Group group;
  group.version = "0.1";
  group.content = "00000000000000aa";
  group.profile = player;
  for (std::size_t b = 0; b < wonPlayedByBand.size(); ++b) {
    for (int l = 0; l < kBandLevels; ++l) {
      // With five levels to a band, band 1 fills levels 5 to 9, the range named in the failure
      // texts below.
      ReportTally::Level& level = group.sections[0][static_cast<int>(b) * kBandLevels + l];
      level.won = static_cast<std::uint64_t>(wonPlayedByBand[b].first);
      level.played = static_cast<std::uint64_t>(wonPlayedByBand[b].second);
      // Every mission not won counts as a death, so wins and losses add up to the missions played.
      level.lostDeath = level.played - level.won;
      if (level.won > 0) level.timeLeftWon[540] = level.won;
    }
  }
  return group;
}

// A written curve with a single section, whose entries are the win rates by level.
CurveData::Player Written(const std::string& player, std::vector<float> levels) {
  return {player, {std::move(levels)}};
}

TEST(ReportCurveTest, BandsAreMeasuredAgainstTheWrittenCurveAndMayNotRise) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> bands;
    std::size_t failures;
    const char* failure;
  };
  // In the second case 0.60 misses the written 0.80, while the fall from 1.00 is no failure in
  // itself. In the third, 0.80 misses 1.00, 0.90 misses 0.80, and the rise of 0.10 is over the
  // 0.03 allowed, which makes three.
  const std::vector<Case> cases = {
      {"on the curve", {{10, 10}, {8, 10}}, 0, ""},
      {"a band too hard", {{10, 10}, {6, 10}}, 1, "section 0 levels 5-9: won 0.60, written 0.80"},
      {"a band that rises (and both off the curve)", {{8, 10}, {9, 10}}, 3, "more than 0.03 above the band before (0.80)"},
  };
  std::vector<float> levels(10, 1.0f);
  for (int l = 5; l < 10; ++l) levels[static_cast<std::size_t>(l)] = 0.8f;
  const CurveData::Player written = Written("average", levels);
  for (const Case& c : cases) {
    const CurveCheck check = CheckCurve(Played("average", c.bands), &written, false);
    ASSERT_EQ(check.bands.size(), 2u) << c.what;
    EXPECT_EQ(check.failures.size(), c.failures) << c.what;
    if (c.failures > 0) {
      bool named = false;
      // The expected text may be any of the failures, so their order does not matter.
      for (const std::string& f : check.failures) named = named || f.find(c.failure) != std::string::npos;
      EXPECT_TRUE(named) << c.what << ": " << check.failures.front();
    }
  }
}

TEST(ReportCurveTest, AStrongerPlayerMayNotWinLessThanAWeakerOne) {
  // With no written curve given, these checks serve only to supply the win rates by band that the
  // players are compared on.
  const CurveCheck weak = CheckCurve(Played("weak", {{10, 10}, {5, 10}}), nullptr, false);
  const CurveCheck average = CheckCurve(Played("average", {{10, 10}, {8, 10}}), nullptr, false);
  const CurveCheck level = CheckCurve(Played("strong", {{10, 10}, {8, 10}}), nullptr, false);
  const CurveCheck behind = CheckCurve(Played("strong", {{99, 100}, {7, 10}}), nullptr, false);

  EXPECT_TRUE(CheckPlayerOrder({{"weak", &weak}, {"average", &average}, {"strong", &level}}).empty())
      << "as often as the one before is enough";
  // Each player is held against the one listed before, so the order runs from weakest to
  // strongest. The 0.70 beats the weak player's 0.50 but still fails against the average player's
  // 0.80.
  const std::vector<std::string> failures =
      CheckPlayerOrder({{"weak", &weak}, {"average", &average}, {"strong", &behind}});
  ASSERT_EQ(failures.size(), 1u) << "0.99 against 1.00 is within the slack, 0.70 against 0.80 is not";
  EXPECT_EQ(failures[0], "section 0 levels 5-9: strong won 0.70, less than average (0.80)");
}

}  // namespace
}  // namespace fieldops

#pragma once
// The difficulty curve as the designer wrote it (curve.json) against what a sweep measured: per
// section, bands of five levels, each band's measured win rate beside the written one, with the
// counts, the median length of the won missions and the losses by time. The checks are the
// balance's promises:
// - every band within kBandTolerance of the written curve;
// - within a section no band more than kMostRise above the band before it;
// - no wall (a level won less than kWallRate of the time) before a section's last band;
// - for the player the balance is designed for (players.json's default): the won missions of a
//   section's first band last kShortestOpening seconds at the median at least, those of its last
//   band kShortestEnding..kLongestEnding, and from the second section on the clock ends some
//   missions of its later bands.

#include <string>
#include <vector>

#include "app/report/report_tally.h"
#include "content/bot_players.h"

namespace fieldops {

struct CurveBand {
  int section = 0;
  int firstLevel = 0;
  int lastLevel = 0;
  std::uint64_t played = 0;
  std::uint64_t won = 0;
  std::uint64_t lostDeath = 0;
  std::uint64_t lostTime = 0;
  double measured = 0.0;
  /// The written rate, the mean of the band's levels; `hasWritten` false without a curve.
  bool hasWritten = false;
  double written = 0.0;
  /// The median length of its won missions in seconds; -1 with none won.
  double medianWonSeconds = -1.0;
};

struct CurveCheck {
  std::vector<CurveBand> bands;
  /// What fails, one line each; empty when every check passes.
  std::vector<std::string> failures;
  bool passed() const { return failures.empty(); }
};

inline constexpr int kBandLevels = 5;
inline constexpr double kBandTolerance = 0.08;
inline constexpr double kMostRise = 0.03;
inline constexpr double kWallRate = 0.1;
inline constexpr double kShortestOpening = 20.0;
inline constexpr double kShortestEnding = 45.0;
inline constexpr double kLongestEnding = 240.0;
/// The bands at a section's end in which the clock should end some missions.
inline constexpr int kClockBands = 3;
/// What a stronger player may fall short of a weaker one in a band: two bands both near 1 differ
/// by a lost mission or two.
inline constexpr double kOrderSlack = 0.02;
/// Every mission's clock starts here (the mission timer's starting time): a record's length is
/// this less its time left.
inline constexpr double kMissionClockSeconds = 600.0;

/// Checks one group of records against `written` (null: no curve for its player).
/// `designedFor`: the group's player is the one the balance is made for.
CurveCheck CheckCurve(const ReportTally::Group& group, const CurveData::Player* written, bool designedFor);

/// The check as text: a table of the bands and PASS or FAIL with the failures.
std::string CurveCheckText(const ReportTally::Group& group, const CurveCheck& check);

/// One player's check, for the comparison across players.
struct PlayerCheck {
  std::string player;
  const CurveCheck* check = nullptr;
};

/// The players' order band by band, `weakestFirst` as players.json lists them (of one version and
/// content): what fails, one line each; empty when each wins at least as often as the one before.
std::vector<std::string> CheckPlayerOrder(const std::vector<PlayerCheck>& weakestFirst);

}  // namespace fieldops

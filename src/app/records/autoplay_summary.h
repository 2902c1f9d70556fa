#pragma once
// The summary line that ends `fieldops autoplay` (schema: docs/autoplay-summary.schema.json):
//
//   {"missions":N,"won":N,"lost":N,"coins":N,"open_levels":[per section],"frames":N,
//    "simulated_seconds":X,"wall_seconds":X,
//    "levels":[{"section":S,"level":L,"played":N,"won":N,"mean_time_left":X,"coins":N}],
//    "sections":[{"section":S,"played":N,"won":N,"win_rate":X,"lost_death":N,"lost_time":N,
//                 "lost_other":N,"mean_time_left":X,"coins":N,"kills":N,"headshots":N,
//                 "mean_damage_taken":X,"levels_played":N,"lowest_win_rate":X,"lowest_level":L}]}
//
// Sections and levels count from 0. `coins` is the profile's balance at the end (a sweep: the
// sum over its seeds' copies), `open_levels` the levels open in each section (a sweep: the most
// any seed opened); a level's or section's `coins` is what its missions paid out;
// `mean_time_left` is the mean of the seconds left over the won missions (0 when none was won).
// `simulated_seconds` counts unscaled time. Everything but `wall_seconds` is a function of the
// seeds and the save, so two runs can be compared line for line.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/records/mission_record.h"

namespace fieldops {

/// Per-level and per-section figures of missions, added one at a time (a sweep adds millions
/// without keeping them).
class MissionTally {
 public:
  struct Counts {
    int played = 0;
    int won = 0;
    int lostDeath = 0;
    int lostTime = 0;
    int lostOther = 0;
    double timeLeftOnWins = 0.0;
    long long coins = 0;
    long long kills = 0;
    long long headShots = 0;
    double damageTaken = 0.0;
    void Add(const MissionRecord& m);
  };

  void Add(const MissionRecord& m);
  int missions() const { return total_.played; }
  int won() const { return total_.won; }
  const std::map<std::pair<int, int>, Counts>& levels() const { return levels_; }
  const std::map<int, Counts>& sections() const { return sections_; }

 private:
  Counts total_;
  std::map<std::pair<int, int>, Counts> levels_;
  std::map<int, Counts> sections_;
};

/// What a run (or a merged sweep) adds to its missions for the summary.
struct RunFigures {
  long long coins = 0;
  std::vector<int> openLevels;
  std::int64_t frames = 0;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
};

/// The summary line (without its newline).
std::string SummaryJson(const MissionTally& tally, const RunFigures& figures);

}  // namespace fieldops

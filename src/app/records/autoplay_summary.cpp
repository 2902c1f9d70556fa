/*
 * Adds finished missions into running counts and turns those counts into one line of JSON. A
 * mission handed to MissionTally::Add lands in three sets of counts: the total, its level's and
 * its section's. SummaryJson walks the levels before the sections, because the level pass gathers
 * the lowest win rate and the number of levels played that the section entries then print.
 */
#include "app/records/autoplay_summary.h"

#include <nlohmann/json.hpp>

namespace fieldops {

void MissionTally::Counts::Add(const MissionRecord& m) {
  ++played;
  coins += m.coins;
  kills += m.kills;
  headShots += m.headShots;
  damageTaken += static_cast<double>(m.damageTaken);
  if (m.won) {
    ++won;
    timeLeftOnWins += static_cast<double>(m.timeLeft);
    // A win never reaches the causes below, whatever its cause field holds.
    return;
  }
  switch (m.cause) {
    case LossCause::Death:
      ++lostDeath;
      break;
    case LossCause::Time:
      ++lostTime;
      break;
    // A loss without a cause counts as other, so the three loss counts add up to played minus won.
    case LossCause::Other:
    case LossCause::None:
      ++lostOther;
      break;
  }
}

void MissionTally::Add(const MissionRecord& m) {
  total_.Add(m);
  levels_[{m.section, m.level}].Add(m);
  sections_[m.section].Add(m);
}

std::string SummaryJson(const MissionTally& tally, const RunFigures& figures) {
  using Json = nlohmann::ordered_json;
  const auto meanTimeLeft = [](const MissionTally::Counts& c) { return c.won > 0 ? c.timeLeftOnWins / c.won : 0.0; };
  Json summary;
  summary["missions"] = tally.missions();
  summary["won"] = tally.won();
  summary["lost"] = tally.missions() - tally.won();
  summary["coins"] = figures.coins;
  summary["open_levels"] = figures.openLevels;
  summary["frames"] = figures.frames;
  summary["simulated_seconds"] = figures.simulatedSeconds;
  summary["wall_seconds"] = figures.wallSeconds;
  Json levels = Json::array();
  // Per section: the level with the lowest win rate (the first of equals).
  std::map<int, std::pair<int, double>> lowest;
  std::map<int, int> levelsPlayed;
  for (const auto& [key, c] : tally.levels()) {
    Json entry;
    entry["section"] = key.first;
    entry["level"] = key.second;
    entry["played"] = c.played;
    entry["won"] = c.won;
    entry["mean_time_left"] = meanTimeLeft(c);
    entry["coins"] = c.coins;
    levels.push_back(std::move(entry));
    // No division by zero: an entry comes into being in MissionTally::Add, which counts a mission
    // into it at once.
    const double rate = static_cast<double>(c.won) / c.played;
    auto found = lowest.find(key.first);
    // Levels come in ascending order and only a strictly lower rate replaces the one kept. With 3
    // of 4, 1 of 2 and 2 of 4 won on levels 0, 1 and 2, the rates are 0.75, 0.5 and 0.5, and level
    // 1 stays.
    if (found == lowest.end() || rate < found->second.second) lowest[key.first] = {key.second, rate};
    ++levelsPlayed[key.first];
  }
  summary["levels"] = std::move(levels);
  Json sections = Json::array();
  for (const auto& [section, c] : tally.sections()) {
    Json entry;
    entry["section"] = section;
    entry["played"] = c.played;
    entry["won"] = c.won;
    entry["win_rate"] = static_cast<double>(c.won) / c.played;
    entry["lost_death"] = c.lostDeath;
    entry["lost_time"] = c.lostTime;
    entry["lost_other"] = c.lostOther;
    entry["mean_time_left"] = meanTimeLeft(c);
    entry["coins"] = c.coins;
    entry["kills"] = c.kills;
    entry["headshots"] = c.headShots;
    entry["mean_damage_taken"] = c.damageTaken / c.played;
    // The section was seen in the level pass, since Add fills both maps together, so these lookups
    // insert nothing.
    entry["levels_played"] = levelsPlayed[section];
    entry["lowest_win_rate"] = lowest[section].second;
    entry["lowest_level"] = lowest[section].first;
    sections.push_back(std::move(entry));
  }
  summary["sections"] = std::move(sections);
  return summary.dump();
}

}  // namespace fieldops

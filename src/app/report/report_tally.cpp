/*
 * Sorts mission log entries into groups by version, content hash and profile, and keeps counters,
 * sums and histograms of seconds left for each section and level. Read takes bounded lines from a
 * stream, parses them and hands the entries to Add, which finds or creates the group and level
 * before it changes a counter. index_ maps a key to a position in groups_ and levelCounts_ is
 * keyed by the same position, so groups may not be reordered or removed. Quantiles are worked out
 * on request from a level's histogram.
 */
#include "app/report/report_tally.h"

#include <algorithm>
#include <cmath>
#include <istream>

namespace fieldops {

namespace {

/// The clock's seconds kept apart; more (a clock extended by hand) count as this many.
constexpr int kMaxSecondsBin = 3600;

}  // namespace

// Walks the histogram in ascending seconds until the running count passes the rank. With 4
// missions and a fraction of 0.5 the rank is 1.5, so the second mission's bin is returned; nothing
// is interpolated.
double ReportTally::Level::TimeLeftQuantile(double fraction) const {
  if (played == 0 || timeLeft.empty()) return 0.0;
  const double rank = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(played - 1);
  std::uint64_t seen = 0;
  for (const auto& [seconds, count] : timeLeft) {
    seen += count;
    if (static_cast<double>(seen) > rank) return seconds;
  }
  return timeLeft.rbegin()->first;
}

bool ReportTally::Add(const MissionLogEntry& entry, std::string& error) {
  const auto key = std::make_tuple(entry.version, entry.content, entry.profile);
  auto found = index_.find(key);
  if (found == index_.end()) {
    if (groups_.size() == kMaxGroups) {
      error = "more than " + std::to_string(kMaxGroups) + " different versions, content hashes and players";
      return false;
    }
    found = index_.emplace(key, groups_.size()).first;
    Group group;
    group.version = entry.version;
    group.content = entry.content;
    group.profile = entry.profile;
    groups_.push_back(std::move(group));
  }
  Group& group = groups_[found->second];
  const MissionRecord& m = entry.mission;
  auto& levels = group.sections[m.section];
  auto level = levels.find(m.level);
  if (level == levels.end()) {
    std::size_t& count = levelCounts_[found->second];
    // Counted over all sections of the group, so the same level number in two sections counts
    // twice.
    if (count == kMaxLevelsPerGroup) {
      error = "more than " + std::to_string(kMaxLevelsPerGroup) + " different levels in version " + entry.version;
      return false;
    }
    ++count;
    level = levels.emplace(m.level, Level{}).first;
  }
  Level& l = level->second;
  ++l.played;
  l.coins += m.coins;
  if (m.won) {
    ++l.won;
    l.timeLeftOnWins += static_cast<double>(m.timeLeft);
  } else if (m.cause == LossCause::Death) {
    ++l.lostDeath;
  } else if (m.cause == LossCause::Time) {
    ++l.lostTime;
  } else {
    ++l.lostOther;
  }
  // 12.9 seconds fall in bin 12 and 5000 in bin 3600; -0.5 floors to -1, which the max below
  // raises to 0.
  const int seconds = std::min(kMaxSecondsBin, static_cast<int>(std::floor(m.timeLeft)));
  ++l.timeLeft[std::max(0, seconds)];
  if (m.won) ++l.timeLeftWon[std::max(0, seconds)];
  ++group.missions;
  ++missions_;
  return true;
}

bool ReportTally::Read(std::istream& in, const std::string& name, std::string& error) {
  BoundedLineReader reader(in, kMaxMissionLogLine);
  std::string line;
  MissionLogEntry entry;
  for (;;) {
    const BoundedLineReader::Status status = reader.Next(line);
    if (status == BoundedLineReader::Status::End) break;
    const std::string where = name + ":" + std::to_string(reader.lineNumber()) + ": ";
    if (status == BoundedLineReader::Status::TooLong) {
      error = where + "a line longer than " + std::to_string(kMaxMissionLogLine) + " bytes (not a mission record)";
      return false;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;  // a blank line
    std::string why;
    if (!ParseMissionLogLine(line, entry, why) || !Add(entry, why)) {
      error = where + why;
      return false;
    }
  }
  if (in.bad()) {
    error = name + ": cannot be read";
    return false;
  }
  return true;
}

}  // namespace fieldops

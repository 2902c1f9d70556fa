#pragma once
// ReportTally: mission records of any number of logs (app/mission_log.h) merged into the
// figures `fieldops report` draws. Records of different program versions, content hashes or
// players are never mixed: each is a group of its own. Only counts and histograms are kept, never the
// records, so a sweep of millions of missions reads in bounded memory; the limits below bound a
// forged file's worth too.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/records/mission_log.h"

namespace fieldops {

class ReportTally {
 public:
  /// Distinct version and content pairs, and distinct levels in one of them, at most.
  static constexpr std::size_t kMaxGroups = 64;
  static constexpr std::size_t kMaxLevelsPerGroup = 10'000;

  struct Level {
    std::uint64_t played = 0;
    std::uint64_t won = 0;
    std::uint64_t lostDeath = 0;
    std::uint64_t lostTime = 0;
    std::uint64_t lostOther = 0;
    long long coins = 0;
    double timeLeftOnWins = 0.0;
    /// Missions by whole seconds left on the clock (all missions, won or lost), and the won ones.
    std::map<int, std::uint64_t> timeLeft;
    std::map<int, std::uint64_t> timeLeftWon;
    /// The seconds left below which `fraction` of the missions ended (0..1).
    double TimeLeftQuantile(double fraction) const;
  };

  struct Group {
    std::string version;
    std::string content;
    /// The player the bot played as; empty for logs that do not say.
    std::string profile;
    std::uint64_t missions = 0;
    /// By section, then level.
    std::map<int, std::map<int, Level>> sections;
  };

  /// Reads one log. False with `error` naming `name` and the line ("runs/a.jsonl:12: ...") on the
  /// first bad line; what was read before it stays counted.
  bool Read(std::istream& in, const std::string& name, std::string& error);

  /// Adds one record; false with `error` when a limit would be passed.
  bool Add(const MissionLogEntry& entry, std::string& error);

  const std::vector<Group>& groups() const { return groups_; }
  std::uint64_t missions() const { return missions_; }

 private:
  std::vector<Group> groups_;
  std::map<std::tuple<std::string, std::string, std::string>, std::size_t> index_;
  std::map<std::size_t, std::size_t> levelCounts_;
  std::uint64_t missions_ = 0;
};

}  // namespace fieldops

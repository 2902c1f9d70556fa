/*
 * Cuts the sections of a group's tally into bands of kBandLevels levels, compares them with the
 * written win rates and collects the broken rules as lines of text. CheckCurve works section by
 * section in two passes: the first sums levels into bands and notes walls, the second needs those
 * finished bands because some rules look at a neighbour or at the section's end. The resulting
 * CurveCheck is then only read, by CurveCheckText for one player's table and by CheckPlayerOrder
 * for neighbouring players.
 */
#include "app/report/report_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace fieldops {

namespace {

// Rounds for display alone, so a message can seem to sit on the limit: 0.684 against 0.60 fails a
// tolerance of 0.08 yet prints as 0.68 and 0.60.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string Levels(const CurveBand& b) {
  return "section " + std::to_string(b.section) + " levels " + std::to_string(b.firstLevel) + "-" +
         std::to_string(b.lastLevel);
}

/// The median of a histogram of seconds left, as seconds played.
double MedianPlayed(const std::map<int, std::uint64_t>& left, std::uint64_t count) {
  // With none won the answer is -1, which the readers take as no median. Otherwise rank is the
  // zero-based lower median: for 580:1, 560:2, 500:1 the count is 4, rank is 1, seen goes 1 then
  // 3, and the result is 600 - 560 = 40 seconds.
  if (count == 0) return -1.0;
  const std::uint64_t rank = (count - 1) / 2;
  std::uint64_t seen = 0;
  // Most time left is the shortest mission: walk from the top.
  for (auto it = left.rbegin(); it != left.rend(); ++it) {
    seen += it->second;
    if (seen > rank) return kMissionClockSeconds - it->first;
  }
  return kMissionClockSeconds - left.begin()->first;
}

}  // namespace

CurveCheck CheckCurve(const ReportTally::Group& group, const CurveData::Player* written, bool designedFor) {
  CurveCheck check;
  const std::size_t writtenSections = written != nullptr ? written->sections.size() : 0;
  // Runs to the higher of the written and the played sections, so a written section nobody played
  // still gets bands and a played one past the curve is still checked.
  const std::size_t sections = std::max(writtenSections, group.sections.empty() ? std::size_t{0}
                                                                               : static_cast<std::size_t>(
                                                                                     group.sections.rbegin()->first + 1));
  for (std::size_t s = 0; s < sections; ++s) {
    const auto played = group.sections.find(static_cast<int>(s));
    const std::vector<float>* curve = s < writtenSections ? &written->sections[s] : nullptr;
    int levels = curve != nullptr ? static_cast<int>(curve->size()) : 0;
    if (played != group.sections.end() && !played->second.empty()) {
      levels = std::max(levels, played->second.rbegin()->first + 1);
    }
    // Rounds up, so a short last band is kept: 12 levels give (12 + 4) / 5 = 3 bands, 0-4, 5-9 and
    // 10-11. No levels give no bands.
    const int bands = (levels + kBandLevels - 1) / kBandLevels;
    // Bands of all sections share one vector; this marks where the section's own begin, so the
    // checks below don't compare across sections.
    const std::size_t firstBand = check.bands.size();
    for (int b = 0; b < bands; ++b) {
      CurveBand band;
      band.section = static_cast<int>(s);
      band.firstLevel = b * kBandLevels;
      band.lastLevel = std::min(levels, (b + 1) * kBandLevels) - 1;
      std::map<int, std::uint64_t> wonLeft;
      double writtenSum = 0.0;
      int writtenCount = 0;
      for (int l = band.firstLevel; l <= band.lastLevel; ++l) {
        if (curve != nullptr && l < static_cast<int>(curve->size())) {
          // Summed before the lookups below can skip the level, so the written mean covers levels
          // without records too. Levels past the curve's end don't count in it.
          writtenSum += (*curve)[static_cast<std::size_t>(l)];
          ++writtenCount;
        }
        if (played == group.sections.end()) continue;
        const auto level = played->second.find(l);
        if (level == played->second.end()) continue;
        const ReportTally::Level& figures = level->second;
        band.played += figures.played;
        band.won += figures.won;
        band.lostDeath += figures.lostDeath;
        band.lostTime += figures.lostTime;
        for (const auto& [seconds, count] : figures.timeLeftWon) wonLeft[seconds] += count;
        // A wall: a level nearly nobody gets past, before the section's last band.
        const double rate = figures.played > 0 ? static_cast<double>(figures.won) / static_cast<double>(figures.played) : 0.0;
        if (b + 1 < bands && figures.played > 0 && rate < kWallRate) {
          check.failures.push_back("section " + std::to_string(s) + " level " + std::to_string(l) + ": a wall (won " +
                                   std::to_string(figures.won) + " of " + std::to_string(figures.played) + ")");
        }
      }
      // Weighted by missions, while `written` below is a plain mean over levels: a level played
      // more often pulls the measured rate harder.
      band.measured = band.played > 0 ? static_cast<double>(band.won) / static_cast<double>(band.played) : 0.0;
      band.hasWritten = writtenCount > 0;
      band.written = writtenCount > 0 ? writtenSum / writtenCount : 0.0;
      band.medianWonSeconds = MedianPlayed(wonLeft, band.won);
      check.bands.push_back(band);
    }
    // The band checks, in the section's order.
    std::uint64_t laterTimeLosses = 0;
    std::uint64_t laterPlayed = 0;
    for (std::size_t i = firstBand; i < check.bands.size(); ++i) {
      const CurveBand& band = check.bands[i];
      const int b = static_cast<int>(i - firstBand);
      // An unplayed band is a failure of its own and skips the other checks, since its measured
      // rate of 0 means nothing. The band after it isn't tested for a rise either.
      if (band.played == 0) {
        check.failures.push_back(Levels(band) + ": not played");
        continue;
      }
      if (band.hasWritten && std::fabs(band.measured - band.written) > kBandTolerance) {
        check.failures.push_back(Levels(band) + ": won " + Fixed(band.measured, 2) + ", written " +
                                 Fixed(band.written, 2) + " (more than " + Fixed(kBandTolerance, 2) + " apart)");
      }
      // Only a rise is limited; a fall of any size passes here. From 0.50 to 0.54 fails, to 0.52
      // passes.
      if (i > firstBand && check.bands[i - 1].played > 0 &&
          band.measured > check.bands[i - 1].measured + kMostRise) {
        check.failures.push_back(Levels(band) + ": won " + Fixed(band.measured, 2) + ", more than " +
                                 Fixed(kMostRise, 2) + " above the band before (" +
                                 Fixed(check.bands[i - 1].measured, 2) + ")");
      }
      // Picks the last kClockBands bands: of 6, those with b = 3, 4 and 5. Their losses are
      // pooled, so a single mission ended by the clock in one of them meets the rule below.
      if (b + kClockBands >= bands) {
        laterTimeLosses += band.lostTime;
        laterPlayed += band.played;
      }
    }
    // The remaining rules are for the designed-for player. A section without bands must leave here
    // too, as bands[firstBand] would be past the end.
    if (!designedFor || check.bands.size() == firstBand) continue;
    const CurveBand& opening = check.bands[firstBand];
    const CurveBand& ending = check.bands.back();
    // A median of -1 stands for no won missions and must not count as a short one.
    if (opening.played > 0 && opening.medianWonSeconds >= 0.0 && opening.medianWonSeconds < kShortestOpening) {
      check.failures.push_back(Levels(opening) + ": won missions last " + Fixed(opening.medianWonSeconds, 0) +
                               " s at the median, under " + Fixed(kShortestOpening, 0) + " s");
    }
    if (ending.played > 0 && ending.medianWonSeconds >= 0.0 &&
        (ending.medianWonSeconds < kShortestEnding || ending.medianWonSeconds > kLongestEnding)) {
      check.failures.push_back(Levels(ending) + ": won missions last " + Fixed(ending.medianWonSeconds, 0) +
                               " s at the median, outside " + Fixed(kShortestEnding, 0) + "-" +
                               Fixed(kLongestEnding, 0) + " s");
    }
    // The first section is won or lost by fighting alone; from the second on armour joins.
    if (s > 0 && laterPlayed > 0 && laterTimeLosses == 0) {
      check.failures.push_back("section " + std::to_string(s) + ": the clock ends none of the " +
                               std::to_string(laterPlayed) + " missions of its last " + std::to_string(kClockBands) +
                               " bands");
    }
  }
  return check;
}

std::string CurveCheckText(const ReportTally::Group& group, const CurveCheck& check) {
  std::string out = "player " + (group.profile.empty() ? std::string("(not named)") : group.profile) + " · version " +
                    group.version + " · content " + group.content + " · " + std::to_string(group.missions) +
                    " missions\n";
  char line[200];
  std::snprintf(line, sizeof line, "%-7s %-6s %7s %7s %8s %7s %6s %9s %6s %5s\n", "section", "levels", "played", "won",
                "measured", "written", "diff", "won: med.", "death", "time");
  out += line;
  for (const CurveBand& b : check.bands) {
    const std::string levels = std::to_string(b.firstLevel) + "-" + std::to_string(b.lastLevel);
    const std::string written = b.hasWritten ? Fixed(b.written, 2) : "-";
    const std::string diff = b.hasWritten && b.played > 0 ? (b.measured >= b.written ? "+" : "") +
                                                                Fixed(b.measured - b.written, 2)
                                                          : "-";
    const std::string median = b.medianWonSeconds >= 0.0 ? Fixed(b.medianWonSeconds, 0) + " s" : "-";
    // The temporary string behind Fixed(...).c_str() lives until the whole call has ended, so the
    // pointer holds while snprintf reads it.
    std::snprintf(line, sizeof line, "%-7d %-6s %7llu %7llu %8s %7s %6s %9s %6llu %5llu\n", b.section, levels.c_str(),
                  static_cast<unsigned long long>(b.played), static_cast<unsigned long long>(b.won),
                  b.played > 0 ? Fixed(b.measured, 2).c_str() : "-", written.c_str(), diff.c_str(), median.c_str(),
                  static_cast<unsigned long long>(b.lostDeath), static_cast<unsigned long long>(b.lostTime));
    out += line;
  }
  if (check.passed()) {
    out += "PASS\n";
  } else {
    out += "FAIL: " + std::to_string(check.failures.size()) + (check.failures.size() == 1 ? " check\n" : " checks\n");
    for (const std::string& failure : check.failures) out += "  " + failure + "\n";
  }
  return out;
}

std::vector<std::string> CheckPlayerOrder(const std::vector<PlayerCheck>& weakestFirst) {
  std::vector<std::string> failures;
  for (std::size_t i = 1; i < weakestFirst.size(); ++i) {
    const PlayerCheck& weaker = weakestFirst[i - 1];
    const PlayerCheck& stronger = weakestFirst[i];
    // Only neighbours in the list are compared. A player without a check drops out of both its
    // pairs, and those on either side are not compared with each other.
    if (weaker.check == nullptr || stronger.check == nullptr) continue;
    for (const CurveBand& strong : stronger.check->bands) {
      if (strong.played == 0) continue;
      for (const CurveBand& weak : weaker.check->bands) {
        // The last level is not compared, as it may differ where one player's records reach
        // further.
        if (weak.section != strong.section || weak.firstLevel != strong.firstLevel || weak.played == 0) continue;
        // 0.95 against 0.98 fails, since 0.97 is still below it; 0.97 against 0.98 passes.
        if (strong.measured + kOrderSlack < weak.measured) {
          failures.push_back(Levels(strong) + ": " + stronger.player + " won " + Fixed(strong.measured, 2) +
                             ", less than " + weaker.player + " (" + Fixed(weak.measured, 2) + ")");
        }
      }
    }
  }
  return failures;
}

}  // namespace fieldops

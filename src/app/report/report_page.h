#pragma once
// The report page: one self-contained HTML file (its styles, its script and the charting library
// inside it) of a ReportTally. For each player, version and content hash, the win rate by bands
// of five levels of every section in one chart with the written curve over it, the bands in a
// table with the curve's checks, then per section the win rate, the spread
// of time left, the coins per mission and the causes of loss per level, each chart beside a
// table of the same figures with their sample counts.

#include <string>
#include <string_view>
#include <vector>

#include "app/report/report_tally.h"
#include "content/bot_players.h"

namespace fieldops {

/// The page's built-in files by their path under web/ ("report/report.html", and the charting
/// library "node_modules/chart.js/dist/chart.umd.js"); empty for a file the build did not have
/// (the library without the npm packages).
std::string_view ReportAsset(std::string_view name);

/// Whether the charting library was built in.
bool ReportHasCharts();

/// The page; `sources` names the logs it was made from. Each player's records are drawn against
/// its written curve, and checked as CheckCurve does (`designedFor`: the player the balance is
/// made for).
std::string ReportPage(const ReportTally& tally, const std::vector<std::string>& sources, const CurveData& curve,
                       const std::string& designedFor);

}  // namespace fieldops

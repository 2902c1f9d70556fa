/*
 * Builds the whole report as one HTML string from a tally. ReportPage walks the groups once and
 * writes their figures twice in step, as table markup in `body` and as JSON in `data`, while the
 * canvases stay empty and carry ids. CheckCurve supplies the bands and the verdict for each group.
 * At the end Fill puts these parts, the styles and the scripts into the embedded template. HTML
 * text, JSON data and script code each have their own encoding, Escape, ScriptJson and ScriptText,
 * which are not interchangeable.
 */
#include "app/report/report_page.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "app/report/report_curve.h"
#include "embedded/report.h"

namespace fieldops {

namespace {

using Json = nlohmann::ordered_json;

// Works byte by byte in one pass, so the ampersands it adds are not escaped again: a<b&c becomes
// a&lt;b&amp;c. Both quote marks are covered because Chart also puts the result into an attribute.
// UTF-8 sequences pass through unchanged, as their bytes never equal these ASCII characters.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

/// A script's text made safe inside <script>: no "</script" (in any case) can end it early.
/// Inside the strings and regular expressions where such text can stand, "<\/" means the same.
std::string ScriptText(std::string_view text) {
  std::string out(text);
  for (std::size_t at = out.find("</"); at != std::string::npos; at = out.find("</", at + 1)) {
    static constexpr std::string_view kTag = "script";
    // The subtraction can't wrap below zero, since a match at `at` means two characters are there.
    // With too few after them the loop reads nothing.
    bool tag = out.size() - at - 2 >= kTag.size();
    for (std::size_t i = 0; tag && i < kTag.size(); ++i) {
      // The cast matters: std::tolower is undefined for the negative values a plain char may hold.
      tag = std::tolower(static_cast<unsigned char>(out[at + 2 + i])) == kTag[i];
    }
    if (tag) out.replace(at, 2, "<\\/");
  }
  return out;
}

/// JSON safe inside a <script> element whatever its strings hold.
std::string ScriptJson(const Json& value) {
  const std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string Percent(double fraction) { return Fixed(fraction * 100.0, 1) + "%"; }

double Rate(std::uint64_t part, std::uint64_t whole) {
  return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

constexpr std::string_view kChartLibrary = "node_modules/chart.js/dist/chart.umd.js";

/// A win rate below this is flagged in the tables: a level nearly nobody gets past.
constexpr double kWallWinRate = 0.1;

struct SectionTotals {
  std::uint64_t played = 0;
  std::uint64_t won = 0;
  std::uint64_t death = 0;
  std::uint64_t time = 0;
  std::uint64_t other = 0;
};

// Sums counts so that the section's rate weighs missions, not levels: 10 of 10 and 0 of 30 give
// 25%, where averaging the two rates would give 50%.
SectionTotals Totals(const std::map<int, ReportTally::Level>& levels) {
  SectionTotals t;
  for (const auto& [number, l] : levels) {
    t.played += l.played;
    t.won += l.won;
    t.death += l.lostDeath;
    t.time += l.lostTime;
    t.other += l.lostOther;
  }
  return t;
}

// The title is escaped here, but the id goes in as it is, so it must hold only plain characters,
// as ids built from letters and numbers like g0-s2-win do.
std::string Chart(const std::string& id, const std::string& title, std::uint64_t samples, bool wide = false) {
  return std::string("<div class=\"chart") + (wide ? " wide" : "") + "\"><h4>" + Escape(title) +
         " <span class=\"n\">(n = " + std::to_string(samples) + " missions)</span></h4><div class=\"plot\"><canvas id=\"" + id +
         "\" role=\"img\" aria-label=\"" + Escape(title) + "\"></canvas></div></div>\n";
}

std::string LevelTable(const std::map<int, ReportTally::Level>& levels) {
  std::string html =
      "<table><thead><tr><th>level</th><th>n</th><th>won</th><th>win rate</th>"
      "<th title=\"seconds left at the end, 10th percentile\">left p10</th><th>p50</th><th>p90</th>"
      "<th title=\"mean seconds left on the won missions\">won: left</th><th title=\"mean coins paid per mission\">coins</th><th>death</th>"
      "<th>time</th><th>other</th></tr></thead><tbody>\n";
  for (const auto& [number, l] : levels) {
    // The flag applies in a section's last band too, which CheckCurve's wall rule leaves out.
    // kWallWinRate is separate from kWallRate, so changing one doesn't move the other.
    const double rate = Rate(l.won, l.played);
    html += std::string("<tr") + (rate < kWallWinRate ? " class=\"low\"" : "") + "><td>" + std::to_string(number) +
            "</td><td>" + std::to_string(l.played) + "</td><td>" + std::to_string(l.won) + "</td><td>" + Percent(rate) +
            "</td><td>" + Fixed(l.TimeLeftQuantile(0.1), 0) + "</td><td>" + Fixed(l.TimeLeftQuantile(0.5), 0) +
            "</td><td>" + Fixed(l.TimeLeftQuantile(0.9), 0) + "</td><td>" +
            (l.won > 0 ? Fixed(l.timeLeftOnWins / static_cast<double>(l.won), 1) : std::string("–")) + "</td><td>" +
            Fixed(static_cast<double>(l.coins) / static_cast<double>(l.played), 1) + "</td><td>" +
            std::to_string(l.lostDeath) + "</td><td>" + std::to_string(l.lostTime) + "</td><td>" +
            std::to_string(l.lostOther) + "</td></tr>\n";
  }
  return html + "</tbody></table>";
}

std::string BandTable(const CurveCheck& check) {
  std::string html =
      "<table class=\"bands\"><thead><tr><th>section</th><th>levels</th><th>n</th><th>won</th><th>win rate</th>"
      "<th>written</th><th>diff</th><th title=\"median length of the won missions\">won: median</th><th>death</th>"
      "<th>time</th></tr></thead><tbody>\n";
  for (const CurveBand& b : check.bands) {
    // Repeats CheckCurve's tolerance test to mark the row. A band that breaks only another rule,
    // or was not played, stays unmarked and shows up just in the failure list below the table.
    const bool off = b.hasWritten && b.played > 0 && std::fabs(b.measured - b.written) > kBandTolerance;
    html += std::string("<tr") + (off ? " class=\"low\"" : "") + "><td>" + std::to_string(b.section) + "</td><td>" +
            std::to_string(b.firstLevel) + "–" + std::to_string(b.lastLevel) + "</td><td>" + std::to_string(b.played) +
            "</td><td>" + std::to_string(b.won) + "</td><td>" + (b.played > 0 ? Percent(b.measured) : "–") +
            "</td><td>" + (b.hasWritten ? Percent(b.written) : "–") + "</td><td>" +
            (b.hasWritten && b.played > 0 ? Fixed((b.measured - b.written) * 100.0, 1) : std::string("–")) +
            "</td><td>" + (b.medianWonSeconds >= 0.0 ? Fixed(b.medianWonSeconds, 0) + " s" : std::string("–")) +
            "</td><td>" + std::to_string(b.lostDeath) + "</td><td>" + std::to_string(b.lostTime) + "</td></tr>\n";
  }
  html += "</tbody></table>";
  if (check.passed()) return html + "<p class=\"verdict pass\">PASS: every check of the curve holds.</p>";
  html += "<p class=\"verdict fail\">FAIL: " + std::to_string(check.failures.size()) +
          " checks of the curve do not hold:</p><ul class=\"failures\">";
  for (const std::string& failure : check.failures) html += "<li>" + Escape(failure) + "</li>";
  return html + "</ul>";
}

/// Replaces each {{NAME}} of the template once, in one pass: what is put in is never scanned.
std::string Fill(std::string_view page, const std::map<std::string, std::string>& values) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    // Traced on a{{X}}b: open is 1, close is 4, the name is the one character at 3, and the next
    // round starts at 6. Without another complete mark the loop ends and the tail is copied as it
    // stands.
    const std::size_t open = page.find("{{", at);
    if (open == std::string_view::npos) break;
    const std::size_t close = page.find("}}", open);
    if (close == std::string_view::npos) break;
    const auto value = values.find(std::string(page.substr(open + 2, close - open - 2)));
    out.append(page.substr(at, open - at));
    if (value != values.end()) {
      out += value->second;
    } else {
      // An unknown name keeps its braces in the output, so a misspelt mark shows on the page
      // instead of vanishing. Names must match exactly, spaces included.
      out.append(page.substr(open, close + 2 - open));
    }
    at = close + 2;
  }
  out.append(page.substr(at));
  return out;
}

}  // namespace

std::string_view ReportAsset(std::string_view name) { return embedded::report::Find(name).value_or(std::string_view()); }

bool ReportHasCharts() { return !ReportAsset(kChartLibrary).empty(); }

std::string ReportPage(const ReportTally& tally, const std::vector<std::string>& sources, const CurveData& curve,
                       const std::string& designedFor) {
  std::string body;
  Json data;
  data["charts"] = ReportHasCharts();
  Json groups = Json::array();
  for (std::size_t g = 0; g < tally.groups().size(); ++g) {
    const ReportTally::Group& group = tally.groups()[g];
    // The group's position in the tally is also its index in the JSON array, so ids starting with
    // g0 belong to the first entry. Skipping a group in one output but not the other would break
    // that match.
    const std::string gid = "g" + std::to_string(g);
    const CurveData::Player* written = curve.Find(group.profile);
    const CurveCheck check = CheckCurve(group, written, group.profile == designedFor);
    body += "<section class=\"group\">\n<h2>Player " +
            Escape(group.profile.empty() ? std::string("not named") : group.profile) + " · version " +
            Escape(group.version) + " · content " + Escape(group.content) + "</h2>\n<p class=\"meta\">" +
            std::to_string(group.missions) + " missions in " + std::to_string(group.sections.size()) + " sections; " +
            (written != nullptr ? "the written curve (curve.json) is drawn dashed over the measured win rates"
                                : "no written curve for this player") +
            "</p>\n";
    body += Chart(gid + "-curve", "Win rate by bands of five levels, every section, measured and written",
                  group.missions, true);
    body += "<h3>The curve, band by band</h3>\n<div class=\"tables\">" + BandTable(check) + "</div>\n";
    Json sections = Json::array();
    // Only sections with records get a heading and charts. One that is only written appears in the
    // band table above, since CheckCurve adds its bands.
    for (const auto& [section, levels] : group.sections) {
      const SectionTotals t = Totals(levels);
      const std::string sid = gid + "-s" + std::to_string(section);
      body += "<h3>Section " + std::to_string(section) + " <span class=\"note\">— " + std::to_string(t.played) +
              " missions, " + std::to_string(levels.size()) + " levels, win rate " + Percent(Rate(t.won, t.played)) +
              "; lost by death " + std::to_string(t.death) + ", by time " + std::to_string(t.time) + ", other " +
              std::to_string(t.other) + "</span></h3>\n<div class=\"row\">\n<div class=\"charts\">\n";
      body += Chart(sid + "-win", "Win rate per level", t.played);
      body += Chart(sid + "-time", "Time left at the end (p10, median, p90), seconds", t.played);
      body += Chart(sid + "-coins", "Coins per mission", t.played);
      // Here n counts lost missions, not played ones: 40 played and 25 won give 15.
      body += Chart(sid + "-loss", "Causes of loss", t.played - t.won);
      body += "</div>\n<div class=\"tables\">" + LevelTable(levels) + "</div>\n</div>\n";
      // Null means no curve for the player or none for this section. The sign is tested before the
      // cast, because a negative section would turn into a huge unsigned index.
      const std::vector<float>* rates =
          written != nullptr && section >= 0 && static_cast<std::size_t>(section) < written->sections.size()
              ? &written->sections[static_cast<std::size_t>(section)]
              : nullptr;
      Json levelList = Json::array();
      for (const auto& [number, l] : levels) {
        Json entry;
        entry["level"] = number;
        entry["played"] = l.played;
        entry["won"] = l.won;
        entry["winRate"] = Rate(l.won, l.played);
        entry["lostDeath"] = l.lostDeath;
        entry["lostTime"] = l.lostTime;
        entry["lostOther"] = l.lostOther;
        entry["coinsPerMission"] = static_cast<double>(l.coins) / static_cast<double>(l.played);
        // A braced list of pairs that each start with a string becomes a JSON object, not an array
        // of arrays; the records pushed below rely on the same rule.
        entry["timeLeft"] = {{"p10", l.TimeLeftQuantile(0.1)},
                             {"p50", l.TimeLeftQuantile(0.5)},
                             {"p90", l.TimeLeftQuantile(0.9)}};
        levelList.push_back(std::move(entry));
      }
      // Stays an empty array without a curve, so the field keeps one type. These are rates per
      // level, whereas `bands` below carries their means.
      Json writtenRates = Json::array();
      if (rates != nullptr) {
        for (const float r : *rates) writtenRates.push_back(r);
      }
      sections.push_back({{"section", section},
                          {"played", t.played},
                          {"levels", std::move(levelList)},
                          {"written", std::move(writtenRates)}});
    }
    body += "</section>\n";
    Json bands = Json::array();
    // Taken from the same CheckCurve result as the table, so the two agree. An unwritten band gets
    // null, as 0 would read as a written rate of zero; an unplayed one has measured 0 and is told
    // apart by `played`.
    for (const CurveBand& b : check.bands) {
      bands.push_back({{"section", b.section},
                       {"first", b.firstLevel},
                       {"last", b.lastLevel},
                       {"played", b.played},
                       {"won", b.won},
                       {"measured", b.measured},
                       {"written", b.hasWritten ? Json(b.written) : Json(nullptr)}});
    }
    groups.push_back({{"version", group.version},
                      {"content", group.content},
                      {"profile", group.profile},
                      {"sections", std::move(sections)},
                      {"bands", std::move(bands)}});
  }
  data["groups"] = std::move(groups);

  std::string meta = std::to_string(tally.missions()) + " missions from " + std::to_string(sources.size()) +
                     (sources.size() == 1 ? " log: " : " logs: ");
  // The count above covers all the logs, but the names stop at 20: with 25 logs the text says 25,
  // lists 20 and ends in an ellipsis.
  for (std::size_t i = 0; i < sources.size() && i < 20; ++i) meta += (i > 0 ? ", " : "") + Escape(sources[i]);
  if (sources.size() > 20) meta += ", …";
  if (tally.groups().size() > 1) {
    meta += ". Records of " + std::to_string(tally.groups().size()) +
            " different versions or content hashes, each shown apart.";
  }
  const std::string notice =
      ReportHasCharts()
          ? std::string()
          : "<p class=\"notice\">No charts: the charting library (chart.js from the page's npm packages, "
            "web/node_modules) was not available when this program was built. Every figure is in the tables; "
            "run <code>npm ci</code> in web/ and build again for the charts.</p>";
  // Fill inserts values raw, so each must already suit its place: meta, notice and body are
  // finished HTML by now, and the data and both scripts are encoded here. Without the charting
  // library CHART_JS becomes empty text.
  return Fill(ReportAsset("report/report.html"), {{"REPORT_CSS", std::string(ReportAsset("report/report.css"))},
                                           {"REPORT_META", meta},
                                           {"REPORT_NOTICE", notice},
                                           {"REPORT_BODY", body},
                                           {"REPORT_DATA", ScriptJson(data)},
                                           {"CHART_JS", ScriptText(ReportAsset(kChartLibrary))},
                                           {"REPORT_JS", ScriptText(ReportAsset("report/report.js"))}});
}

}  // namespace fieldops

// What lies under a panel cannot be pressed: every overlay of the game, each tried with the
// controls it covers, typed into a piped `fieldops play` as a person would type them. A refused
// press says what covers the control and changes nothing; what the panel itself offers still
// works, and puts the panel away.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"

namespace fieldops::e2e {
namespace {

struct Overlay {
  const char* what;
  /// Brings the overlay up, from where the row before left the game.
  std::vector<std::string> reach;
  /// Lines a person types at controls under it.
  std::vector<std::string> tries;
  /// Puts it away again.
  std::vector<std::string> leave;
  /// What every refusal says: the panel, and the control that closes it (empty: not checked).
  std::string said;
};

/// The reply printed for the `index`-th echo of `line` in a piped session's output.
std::string ReplyTo(const std::string& out, const std::string& line, int index) {
  const std::string echo = "> " + line + "\n";
  std::size_t at = 0;
  for (int i = 0; i <= index; ++i) {
    at = out.find(echo, i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "(not run)";
  }
  at += echo.size();
  return out.substr(at, out.find('\n', at) - at);
}

/// Lines from a fresh launch to the first mission's fight.
std::vector<std::string> ToTheFirstMission() {
  return {"MainMenuPlay", "LoadMaps", "MainMenuPlay", "press 1-1", "MainMenuPlay", "wait 3"};
}

/// Runs the rows one after the other in one piped session on `data` and checks every try.
void RunTable(const std::vector<Overlay>& table, const fs::path& scratch, const fs::path& data,
              const std::string& before = {}) {
  std::string script = before;
  for (const Overlay& row : table) {
    for (const std::string& line : row.reach) script += line + "\n";
    script += "look --json\n";
    for (const std::string& line : row.tries) script += line + "\n";
    script += "look --json\n";
    for (const std::string& line : row.leave) script += line + "\n";
  }
  const ProcessResult run = RunFieldops({"play", "--data-dir", data.string(), "--seed", "3"}, scratch, &script);
  // The refused presses fail the script (and, without a lead-in that fires past a win, only they).
  std::size_t tries = 0;
  for (const Overlay& row : table) tries += row.tries.size();
  ASSERT_EQ(run.exitCode, 1) << run.err;
  if (before.empty()) {
    EXPECT_NE(run.err.find(" " + std::to_string(tries) + " commands of the script failed"), std::string::npos)
        << run.err;
  }

  std::map<std::string, int> seen;  // how often each line was typed so far
  std::istringstream typed(before);
  for (std::string line; std::getline(typed, line);) ++seen[line];
  int looks = 0;
  for (const Overlay& row : table) {
    for (const std::string& line : row.reach) ++seen[line];
    const nlohmann::json shown = nlohmann::json::parse(ReplyTo(run.out, "look --json", looks++), nullptr, false);
    ASSERT_TRUE(shown.is_object()) << row.what << "\n" << run.out;
    int covered = 0;
    for (const auto& control : shown["controls"]) covered += control["covered_by"].is_string() ? 1 : 0;
    EXPECT_GT(covered, 0) << row.what << ": something lies under it\n" << shown.dump();
    for (const std::string& line : row.tries) {
      const std::string reply = ReplyTo(run.out, line, seen[line]++);
      EXPECT_EQ(reply.rfind("error: ", 0), 0u) << row.what << ": `" << line << "` -> " << reply;
      EXPECT_NE(reply.find("covered by"), std::string::npos) << row.what << ": `" << line << "` -> " << reply;
      if (!row.said.empty()) {
        EXPECT_NE(reply.find(row.said), std::string::npos) << row.what << ": `" << line << "` -> " << reply;
      }
    }
    const nlohmann::json after = nlohmann::json::parse(ReplyTo(run.out, "look --json", looks++), nullptr, false);
    ASSERT_TRUE(after.is_object()) << row.what;
    // Nothing under the panel was reached: the same screen, the same coins, the same HUD.
    EXPECT_EQ(after["scene"], shown["scene"]) << row.what;
    EXPECT_EQ(after["coins"], shown["coins"]) << row.what;
    EXPECT_EQ(after.value("hud", nlohmann::json()), shown.value("hud", nlohmann::json())) << row.what;
    EXPECT_EQ(after["controls"].size(), shown["controls"].size()) << row.what;
    for (const std::string& line : row.leave) {
      const std::string reply = ReplyTo(run.out, line, seen[line]++);
      EXPECT_NE(reply.rfind("error: ", 0), 0u) << row.what << ": leaving with `" << line << "` -> " << reply;
    }
  }
}

TEST(CoveredControlsTest, NothingUnderAPanelTakesAPress) {
  // The menus' overlays and the pause panel, from a first launch.
  std::vector<Overlay> table = {
      {"the daily calendar", {"press Yes", "wait 10"}, {"MainMenuPlay", "press LoadMaps", "EnableSettings"},
       {"press Claim", "press CloseReward"}, "covered by the DailyRewards panel (CloseWindow closes it)"},
      {"the settings panel", {"EnableSettings"}, {"MainMenuPlay", "press WeaponSelection"}, {"DisableSettings"},
       "covered by the Settings panel (DisableSettings closes it)"},
      {"the exit question", {"back", "wait 0.5"}, {"MainMenuPlay", "EnableSettings"}, {"ExitNo"},
       "(ExitNo closes it)"},
      {"the pause panel", ToTheFirstMission(), {"fire", "fire nearest head", "turn 30", "move forward", "grenade",
                                                "reload", "zoom on", "weapon backup", "inventory", "press Fire"},
       {"pause"}, {}},
  };
  table.back().reach.push_back("pause");
  TempFolder folder("covered");
  RunTable(table, folder.path(), folder.path() / "data");
}

TEST(CoveredControlsTest, TheEndOfAMissionsQuestionsCoverWhatLiesUnder) {
  // The bot wins the first two levels; the third, won here, asks to rate the game over the
  // mission's controls, and its Next announces the new map over the complete screen, where a
  // second Next must not start a level that is still closed.
  TempFolder folder("covered-end");
  const fs::path data = folder.path() / "data";
  const ProcessResult bot = RunFieldops(
      {"autoplay", "--data-dir", data.string(), "--missions", "2", "--seed", "3", "--no-upgrades"}, folder.path());
  ASSERT_EQ(bot.exitCode, 0) << bot.err;
  std::string toTheThird = "wait 10\nMainMenuPlay\nLoadMaps\nMainMenuPlay\npress 1-3\nMainMenuPlay\nwait 3\n";
  for (int i = 0; i < 60; ++i) toTheThird += "fire nearest head\nwait 1\n";
  const std::vector<Overlay> table = {
      {"the rate-us question", {"wait 3"}, {"press Pause", "inventory", "weapon backup", "press Fire", "press Grenade"},
       {"RateNo"}, {}},
      {"the new-map popup", {"Next"}, {"Next", "Home", "Restart"}, {"Close"}, {}},
  };
  RunTable(table, folder.path(), data, toTheThird);
}

}  // namespace
}  // namespace fieldops::e2e

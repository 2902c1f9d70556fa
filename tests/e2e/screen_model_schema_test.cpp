// `look --json` in a piped `fieldops play`: the screen model of real screens (the consent
// question, the menu with its calendar, the weapon shop, a mission running, paused and ended)
// checked against docs/screen-model.schema.json with a packaged validator, and what the schema
// cannot say: a mission has a HUD and a world, a menu has neither, soldiers' ids never repeat.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"

namespace fieldops::e2e {
namespace {

/// The lines a script's `look --json` commands printed.
std::vector<std::string> JsonLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  const std::string marker = "> look --json\n";
  while ((at = out.find(marker, at)) != std::string::npos) {
    at += marker.size();
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end - at));
  }
  return lines;
}

TEST(ScreenModelSchemaTest, RealScreensMatchTheSchema) {
  TempFolder folder("screen-model");
  std::string script =
      "look --json\n"  // the consent question
      "press Yes\n"
      "wait 10\n"
      "look --json\n"  // the menu under the daily calendar
      "press Claim\n"
      "press CloseReward\n"
      "MainMenuPlay\n"
      "look --json\n"  // the weapon shop
      "LoadMaps\n"
      "MainMenuPlay\n"
      "press 1-1\n"
      "MainMenuPlay\n"
      "wait 3\n"
      "look --json\n";  // the mission
  for (int i = 0; i < 2; ++i) script += "fire nearest head\nwait 1\nlook --json\n";
  script += "pause\nlook --json\npause\n";
  for (int i = 0; i < 38; ++i) script += "fire nearest head\nwait 1\n";
  script += "wait 3\nlook --json\n";  // the end screen
  const ProcessResult run =
      RunFieldops({"play", "--data-dir", (folder.path() / "data").string(), "--seed", "3"}, folder.path(), &script);
  // The shots fired after the win find no enemy; a script with failed commands exits 1.
  ASSERT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("commands of the script failed"), std::string::npos) << run.err;
  const std::vector<std::string> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 8u) << run.out;

  std::string all;
  for (const std::string& line : lines) all += line + '\n';
  const fs::path file = folder.path() / "models.jsonl";
  WriteText(file, all);
  const std::string source = FIELDOPS_SOURCE_DIR;
  const ProcessResult check = testing::RunProgram(
      folder.path(), "/usr/bin/python3",
      {source + "/scripts/validate_json_lines.py", source + "/docs/screen-model.schema.json", file.string()});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

  std::set<long long> ids;
  int missions = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json model = nlohmann::json::parse(lines[i]);
    const bool mission = model["scene"] == "Gameplay";
    EXPECT_EQ(model.contains("hud"), mission) << lines[i];
    EXPECT_EQ(model.contains("world"), mission) << lines[i];
    EXPECT_FALSE(model["controls"].empty()) << lines[i];
    if (!mission) continue;
    ++missions;
    std::set<long long> here;
    for (const auto& soldier : model["world"]["soldiers"]) {
      EXPECT_TRUE(here.insert(soldier["id"].get<long long>()).second) << "an id twice on one screen";
      ids.insert(soldier["id"].get<long long>());
    }
  }
  EXPECT_EQ(missions, 5);
  EXPECT_GE(ids.size(), 3u) << "the mission's enemies and companions";
  EXPECT_NE(lines[6].find("\"paused\":true"), std::string::npos) << lines[6];
  EXPECT_NE(lines[7].find("\"outcome\":\"completed\""), std::string::npos) << lines[7];
}

}  // namespace
}  // namespace fieldops::e2e

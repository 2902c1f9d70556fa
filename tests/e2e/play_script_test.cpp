// `fieldops play` with its standard input a script: one command a line, time passing only
// through commands, so the same script plays the same session; and a termination signal that
// quits the game the way a phone does, saving on the way out.

#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace fieldops::e2e {
namespace {

/// From a first launch to the first mission, then shots at whatever is nearest until it is won.
std::string MissionScript() {
  std::string script =
      "link privacy\n"     // the consent question's link, shown, never opened
      "press Yes\n"
      "wait 10\n"
      "press Claim\n"
      "press CloseReward\n"
      "MainMenuPlay\n"      // the weapon selection
      "LoadMaps\n"          // the map (the upgrade the coins pay for stands where play was)
      "MainMenuPlay\n"      // the level list
      "press 1-1\n"
      "MainMenuPlay\n"      // the loading screen
      "wait 3\n";
  for (int i = 0; i < 40; ++i) script += "fire nearest head\nwait 1\n";
  script += "wait 3\nlook\n";
  return script;
}

TEST(PlayScriptTest, APipedSessionReachesAMissionAndWinsIt) {
  TempFolder folder("play-script");
  const std::string script = MissionScript();
  const ProcessResult run =
      RunFieldops({"play", "--data-dir", (folder.path() / "data").string(), "--seed", "3"}, folder.path(), &script);
  // The shots the script fires after the win find no enemy: a script with failed commands ends
  // with exit 1, after saving.
  ASSERT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("commands of the script failed"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("== Consent =="), std::string::npos);
  EXPECT_NE(run.out.find("link: https://"), std::string::npos);
  EXPECT_NE(run.out.find("== MainMenu =="), std::string::npos);
  const std::size_t mission = run.out.find("== Gameplay ==");
  ASSERT_NE(mission, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Time ", mission), std::string::npos) << "the mission's HUD";
  EXPECT_NE(run.out.find("radar", mission), std::string::npos);
  EXPECT_NE(run.out.find("Mission COMPLETED", mission), std::string::npos) << run.out.substr(mission);
  EXPECT_EQ(run.out.find("Mission FAILED"), std::string::npos);
  // The end screen's way on is offered, and the end of the script quit the game, saving.
  EXPECT_NE(run.out.find("Next", run.out.find("Mission COMPLETED")), std::string::npos);
  EXPECT_NE(run.out.find("end of input: quit (saved)"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.path() / "data" / "GlobalDataFile.file"));

  // The same script in a fresh folder plays the very same session.
  const ProcessResult again =
      RunFieldops({"play", "--data-dir", (folder.path() / "again").string(), "--seed", "3"}, folder.path(), &script);
  EXPECT_EQ(again.out, run.out);
}

TEST(PlayScriptTest, ATerminationSignalQuitsProperlyAndSaves) {
  TempFolder folder("play-signal");
  const fs::path data = folder.path() / "data";
  RunningFieldops game({"play", "--data-dir", data.string()}, folder.path());
  ASSERT_TRUE(game.WaitForOutput("== Consent ==", 30.0)) << game.out();
  game.Send("press Yes\n");
  ASSERT_TRUE(game.WaitForOutput("pressed Yes", 30.0)) << game.out();
  EXPECT_EQ(game.Stop(SIGTERM), 0);
  EXPECT_NE(game.out().find("quit (saved)"), std::string::npos) << game.out();
  for (const char* file : {"GlobalDataFile.file", "LevelDetailsFile.file", "WeaponDetailsFile.file"}) {
    EXPECT_TRUE(fs::exists(data / file)) << file;
  }
  // The answer is kept: the next launch does not ask again.
  const std::string look = "look\n";
  const ProcessResult next = RunFieldops({"play", "--data-dir", data.string()}, folder.path(), &look);
  EXPECT_EQ(next.out.find("Yes"), std::string::npos) << next.out;
}

TEST(PlayScriptTest, ABadDataFolderIsAClearError) {
  TempFolder folder("play-bad-folder");
  const fs::path notAFolder = folder.path() / "file";
  WriteText(notAFolder, "x");
  const std::string none;
  const ProcessResult run = RunFieldops({"play", "--data-dir", notAFolder.string()}, folder.path(), &none);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(notAFolder.string()), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fieldops::e2e

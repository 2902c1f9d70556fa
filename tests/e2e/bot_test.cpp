// The bot plays from what the screen shows: from a fresh game it answers the consent question,
// takes the daily reward, goes through the menus and wins the first level (1-1), turning the view
// no faster than its player's thumb allows; sent back to a level the level row opens past, it
// swipes the row until the level shows and plays it.

#include <gtest/gtest.h>

#include <cmath>

#include "app/bot/bot.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "e2e_support.h"
#include "game_session.h"

namespace fieldops::e2e {
namespace {

TEST(BotTest, WinsTheFirstLevelFromTheScreenAloneTurningAtAThumbsPace) {
  TempFolder folder("bot");
  LogCapture log;
  HostOptions options;
  options.dataDir = folder.path().string();
  options.seed = 3;
  GameHost host(options, ContentRegistrar());
  PlayerDriver driver;
  BotOptions bot;
  bot.seed = 3;
  bot.player = GameSession::DefaultPlayer();
  bot.route = BotRoute::Fixed;
  Bot player(driver, bot);
  host.SetBeforeFrame([&] {
    player.BeforeFrame();
    driver.BeforeFrame();
  });

  ScreenModelBuilder builder;
  ScreenModel screen;
  // A swipe lands every other frame: no frame turns more than two frames of the turning speed.
  const float most = bot.player.turnSpeed * 2.0f / GameHost::kFramesPerSecond + 0.01f;
  float fastest = 0.0f;
  bool wasFighting = false;
  float lastYaw = 0.0f;
  int missionFrames = 0;
  const MissionRecord* ended = nullptr;
  for (int frame = 0; frame < 20 * 60 * GameHost::kFramesPerSecond && ended == nullptr; ++frame) {
    host.Frame();
    ended = player.AfterFrame();
    builder.Build(screen);
    const bool fighting = screen.inMission && screen.hud.outcome == "running";
    if (fighting && wasFighting) fastest = std::max(fastest, std::fabs(Mathf::WrapAngle(screen.world.camera.yaw - lastYaw)));
    if (fighting) ++missionFrames;
    wasFighting = fighting;
    lastYaw = screen.world.camera.yaw;
  }
  ASSERT_NE(ended, nullptr) << "no mission ended; the bot is at " << player.Describe();
  EXPECT_EQ(ended->section, 0);
  EXPECT_EQ(ended->level, 0);
  EXPECT_TRUE(ended->won) << "lost by " << static_cast<int>(ended->cause);
  EXPECT_GE(ended->kills, 2);
  EXPECT_GT(ended->coins, 0) << "the pay-out, as the coins on the screen moved";
  EXPECT_GT(missionFrames, GameHost::kFramesPerSecond) << "a mission fought, not skipped";
  EXPECT_GT(fastest, 0.0f) << "the view turned";
  EXPECT_LE(fastest, most) << "degrees in one frame";
}

// Whether a level button labelled `label` is on the screen.
bool RowShows(const ScreenModel& screen, std::string_view label) {
  for (const ModelControl& control : screen.controls) {
    if (control.label == label) return true;
  }
  return false;
}

TEST(BotTest, SwipesTheLevelRowBackToAnOlderLevelAndPlaysIt) {
  TempFolder folder("bot-swipe");
  LogCapture log;
  HostOptions options;
  options.dataDir = folder.path().string();
  options.seed = 4;
  GameHost host(options, ContentRegistrar());
  PlayerDriver driver;
  BotOptions bot;
  bot.seed = 4;
  bot.player = GameSession::DefaultPlayer();
  bot.route = BotRoute::Fixed;
  bot.section = 0;
  bot.level = 1;
  Bot player(driver, bot);
  // A player twenty levels into the first section: the row opens with the newest levels in view.
  bool progressed = false;
  host.SetBeforeFrame([&] {
    if (!progressed) {
      if (LevelDataAsset* catalogue = GlobalGameManager::LevelCatalogue(); catalogue != nullptr && !catalogue->levels.empty()) {
        catalogue->levels[0]->totalUnlockedLevels = 20;
        progressed = true;
      }
    }
    player.BeforeFrame();
    driver.BeforeFrame();
  });

  ScreenModelBuilder builder;
  ScreenModel screen;
  bool rowSeen = false;
  bool hiddenAtFirst = false;
  const MissionRecord* ended = nullptr;
  for (int frame = 0; frame < 20 * 60 * GameHost::kFramesPerSecond && ended == nullptr; ++frame) {
    host.Frame();
    ended = player.AfterFrame();
    builder.Build(screen);
    if (!rowSeen && RowShows(screen, "1-20")) {
      rowSeen = true;
      hiddenAtFirst = !RowShows(screen, "1-2");
    }
  }
  ASSERT_TRUE(progressed);
  ASSERT_TRUE(rowSeen) << "the level row never showed; the bot is at " << player.Describe();
  EXPECT_TRUE(hiddenAtFirst) << "the row opened with 1-2 already in view: nothing to swipe";
  ASSERT_NE(ended, nullptr) << "no mission ended; the bot is at " << player.Describe() << ": " << player.routeError();
  EXPECT_EQ(ended->section, 0);
  EXPECT_EQ(ended->level, 1);
}

}  // namespace
}  // namespace fieldops::e2e

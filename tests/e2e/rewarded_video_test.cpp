// A rewarded video holds the game while it plays, as the platform's player covers the screen:
// nothing under it takes a press (a Restart under the double-coins video would start a mission
// and lose the reward), and its reward is paid when it ends.

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "frontend/main_menu_manager.h"
#include "game_session.h"
#include "kits/ads/local_ad_service.h"

namespace fieldops::e2e {
namespace {

using Outcome = CounterTerroristGameManager::Outcome;

class RewardedVideoTest : public ::testing::Test {
 protected:
  TempFolder folder_{"rewarded-video"};
  LogCapture log_;
};

TEST_F(RewardedVideoTest, NothingUnderAPlayingVideoTakesAPressAndItsRewardIsPaidAtItsEnd) {
  GameSession game(folder_.str(), 3);
  game.Press("Yes");
  ASSERT_TRUE(game.WaitForScene("MainMenu", 15.0));
  game.Press("Claim");
  game.Press("CloseReward");
  const auto* ads = dynamic_cast<const LocalAdService*>(AdService::Instance());
  ASSERT_NE(ads, nullptr);

  // The menu's video: 500 coins at its end, and the menu waits for it.
  game.Do("wait 3");
  const int before = GameSession::Profile().GetCurrentCoins();
  game.Press("WatchVideo");
  ASSERT_NE(ads->playingRewardedVideo(), -1);
  for (const char* under : {"MainMenuPlay", "EnableSettings", "WatchVideo", "LoadMaps"}) {
    EXPECT_FALSE(game.Try(std::string("press ") + under)) << under << " was pressed under the video";
  }
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial), 0) << "an interstitial over the video";
  game.Do("wait 16");
  EXPECT_EQ(ads->playingRewardedVideo(), -1);
  EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), before + MainMenuManager::kRewardedVideoCoins);
  EXPECT_TRUE(game.Try("press LoadMaps")) << "the menu takes presses again once the video ended";

  // The double-coins video at a mission's end.
  game.Press("MainMenuPlay");
  ASSERT_TRUE(game.Shows("1-1"));
  game.Press("1-1");
  game.Press("MainMenuPlay");
  ASSERT_TRUE(game.WaitForScene("Gameplay", 10.0));
  const int beforeMission = GameSession::Profile().GetCurrentCoins();
  ASSERT_EQ(game.FightMission(), Outcome::Completed);
  ASSERT_TRUE(game.WaitUntil([&game] { return game.Shows("DoubleCoins"); }, 10.0));
  const int paid = GameSession::Profile().GetCurrentCoins() - beforeMission;
  ASSERT_GT(paid, 0);
  game.Press("DoubleCoins");
  for (const char* under : {"Restart", "Home", "Next"}) {
    EXPECT_FALSE(game.Try(std::string("press ") + under)) << under << " was pressed under the video";
  }
  EXPECT_EQ(CounterTerroristGameManager::instance->outcome(), Outcome::Completed) << "a new mission started";
  game.Do("wait 16");
  EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), beforeMission + 2 * paid) << "the doubled coins were lost";
}

}  // namespace
}  // namespace fieldops::e2e

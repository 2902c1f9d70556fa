// A player's first days with the game, in an empty data folder: the consent question, the
// splash, the main menu, the daily reward, rewarded videos, a weapon unlocked, the map, the level
// list, a mission won and the next one reached; then a second launch that finds everything
// again, and the reset control that starts the game over.

#include <gtest/gtest.h>

#include "engine/objects/game_object.h"
#include "frontend/main_menu_manager.h"
#include "kits/rewards/daily_reward_service.h"
#include "e2e_support.h"
#include "game_session.h"

namespace fieldops::e2e {
namespace {

using Outcome = CounterTerroristGameManager::Outcome;

constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kGameplay = "Gameplay";

class FirstLaunchTest : public ::testing::Test {
 protected:
  TempFolder folder_{"first-launch"};
  LogCapture log_;  // keeps the game's log off the test output
};

TEST_F(FirstLaunchTest, PlaysSavesRestoresAndResets) {
  int coinsAtQuit = 0;
  {
    GameSession game(folder_.str());
    // Consent: asked on the first launch only.
    ASSERT_TRUE(game.Shows("Yes"));
    game.Press("Yes");
    ASSERT_TRUE(game.WaitForScene("Splash", 5.0));
    ASSERT_TRUE(game.WaitForScene(kMainMenu, 15.0));

    // Day 1 of the calendar.
    ASSERT_TRUE(game.Shows("Claim"));
    const DailyRewardService* calendar = Object::FindObjectOfType<DailyRewardService>(true);
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(calendar->GetReward(1), nullptr);
    const int dayOne = calendar->GetReward(1)->amount;
    EXPECT_GT(dayOne, 0);
    const int before = GameSession::Profile().GetCurrentCoins();
    game.Press("Claim");
    EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), before + dayOne);
    game.Press("CloseReward");
    EXPECT_FALSE(game.Shows("Claim"));

    // Three rewarded videos, 500 coins each once watched to the end: 1,500 more.
    static_assert(3 * MainMenuManager::kRewardedVideoCoins == 1500);
    for (int video = 0; video < 3; ++video) {
      game.Do("wait 3");  // the next video loads
      game.Press("WatchVideo");
      game.Do("wait 16");
    }
    EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), before + dayOne + 3 * MainMenuManager::kRewardedVideoCoins);

    // The weapon at position 1 costs 1,000.
    game.Press("MainMenuPlay");
    ASSERT_TRUE(game.Shows("RIGHT"));
    game.Press("RIGHT");
    const auto& positionOne = *GameSession::Weapons().weapons.at(1);
    ASSERT_TRUE(positionOne.locked);
    ASSERT_TRUE(positionOne.weaponUpgradeSettings.has_value());
    const int price = positionOne.weaponUpgradeSettings->price;
    EXPECT_EQ(price, 1000);
    game.Press("UNLOCKBYCOINS");
    EXPECT_FALSE(positionOne.locked);
    const int afterUnlock = before + dayOne + 3 * MainMenuManager::kRewardedVideoCoins - price;
    EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), afterUnlock);

    // With coins left for an upgrade the weapon screen offers the upgrade in place of its play
    // button: back to the main menu and from there to the map.
    EXPECT_FALSE(game.Shows("MainMenuPlay"));
    game.Press("WeaponsBack");
    game.Press("LoadMaps");
    ASSERT_TRUE(game.Shows("ICE MAZE"));
    game.Press("MainMenuPlay");
    ASSERT_TRUE(game.Shows("1-1"));
    game.Press("1-1");
    game.Press("MainMenuPlay");
    ASSERT_TRUE(game.WaitForScene(kGameplay, 10.0));

    ASSERT_EQ(game.FightMission(), Outcome::Completed);
    const int paid = CounterTerroristGameManager::instance->coinsEarned;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(GameSession::Levels().levels.at(0)->totalUnlockedLevels, 2);
    ASSERT_TRUE(game.WaitUntil([&game] { return game.Shows("Next"); }, 10.0));
    game.Press("Next");
    ASSERT_TRUE(game.WaitForScene("Loading", 5.0));
    ASSERT_TRUE(game.WaitForScene(kGameplay, 10.0));
    ASSERT_NE(CounterTerroristGameManager::instance.get(), nullptr);
    EXPECT_EQ(CounterTerroristGameManager::instance->levelDetails->levelNum, 1);
    EXPECT_EQ(CounterTerroristGameManager::instance->outcome(), Outcome::Running);

    coinsAtQuit = GameSession::Profile().GetCurrentCoins();
    EXPECT_EQ(coinsAtQuit, afterUnlock + paid);
    game.Do("quit");
  }
  for (const char* file : {"GlobalDataFile.file", "LevelDetailsFile.file", "WeaponDetailsFile.file"}) {
    EXPECT_TRUE(fs::exists(folder_.path() / file)) << file;
  }

  {
    // The second launch: no question, everything where it was.
    GameSession game(folder_.str());
    EXPECT_FALSE(game.Shows("Yes"));
    ASSERT_TRUE(game.WaitForScene(kMainMenu, 15.0));
    EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), coinsAtQuit);
    EXPECT_EQ(GameSession::Levels().levels.at(0)->totalUnlockedLevels, 2);
    EXPECT_FALSE(GameSession::Weapons().weapons.at(1)->locked);

    // The reset control of the settings panel.
    game.Press("EnableSettings");
    game.Press("ClearData");
    game.Do("quit");
  }

  {
    GameSession game(folder_.str());
    EXPECT_TRUE(game.Shows("Yes"));  // asked again
    game.Press("Yes");
    ASSERT_TRUE(game.WaitForScene(kMainMenu, 15.0));
    EXPECT_EQ(GameSession::Profile().GetCurrentCoins(), 0);
    EXPECT_EQ(GameSession::Levels().levels.at(0)->totalUnlockedLevels, 1);
    EXPECT_TRUE(GameSession::Weapons().weapons.at(1)->locked);
    EXPECT_TRUE(game.Shows("Claim"));  // the calendar starts again at day 1
  }
}

}  // namespace
}  // namespace fieldops::e2e

// The five scenes of the build, played the way a player reaches them.

#include <gtest/gtest.h>

#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"
#include "engine/storage/preference_store.h"
#include "game_fixture.h"

namespace fieldops {
namespace {

using testing::GameFixture;

// Idles 300 frames on the consent scene to show that no timer answers the question, then follows
// Yes through the splash to the main menu.
TEST_F(GameFixture, FirstLaunchAsksForConsentThenShowsTheSplashAndTheMainMenu) {
  RunFrames(2);
  EXPECT_EQ(Scene(), "Consent");
  GameObject* terms = GameObject::Find("TermsPanel");
  ASSERT_NE(terms, nullptr);
  RunFrames(300);
  EXPECT_EQ(Scene(), "Consent") << "the question waits for an answer";
  ASSERT_TRUE(Press("Yes"));
  // Checked with no frame run since the press, so the press itself has to store the answer.
  EXPECT_EQ(PreferenceStore::GetInt("TermsShown"), 1);
  ASSERT_TRUE(RunUntilScene("Splash", 3.0));
  RunFrames(300);
  ASSERT_TRUE(RunUntilScene("MainMenu", 10.0));
  RunFrames(300);
  ExpectCleanLog();
}

using testing::PlayedGame;

TEST_F(PlayedGame, DailyRewardAndVideosPayForTheSecondWeapon) {
  RunFrames(2);
  ASSERT_TRUE(Press("Yes"));
  ASSERT_TRUE(RunUntilScene("MainMenu", 12.0));
  RunFrames(10);
  // A first launch: day 1 is due and the calendar opens by itself.
  ASSERT_TRUE(Press("Claim"));
  RunFrames(2);
  // The profile starts at zero coins, so the balance is exactly the first reward.
  EXPECT_EQ(content().globalData().coins, content().data().rewards.rewards[0].amount);
  // Closing the pop-up closes the calendar too.
  ASSERT_TRUE(Press("CloseReward"));
  for (int video = 0; video < 3; ++video) {
    RunSeconds(3.0);  // the next video loads
    ASSERT_TRUE(Press("WatchVideo")) << video;
    RunSeconds(16.0);
  }
  // Kept as a copy, because the unlock below lowers the live balance and the test needs the amount
  // before it. The three videos add 1500 in total.
  const int coins = content().globalData().coins;
  EXPECT_EQ(coins, content().data().rewards.rewards[0].amount + 1500);

  ASSERT_TRUE(Press("MainMenuPlay"));  // to the weapon selection
  RunFrames(30);
  ASSERT_TRUE(Press("RIGHT"));
  RunFrames(2);
  ASSERT_TRUE(Press("UNLOCKBYCOINS"));
  // One press of RIGHT moves from slot 0 to slot 1. The reference reads the catalogue's own
  // record, so it shows the unlock, and the equipped weapon must be this same object, not a copy.
  const Weapon& second = *content().weaponData().weapons[1];
  EXPECT_FALSE(second.locked);
  EXPECT_EQ(content().globalData().coins, coins - second.weaponUpgradeSettings->price);
  EXPECT_EQ(GlobalGameManager::instance->equippedWeapon.get(), &second);
  ExpectCleanLog();
}

TEST_F(PlayedGame, TheFirstVisitToTheWeaponsOffersTheUpgradeTheCoinsPayFor) {
  ReachMainMenu();
  const WeaponUpgradeSettings& first = *content().weaponData().weapons[0]->weaponUpgradeSettings;
  // Exactly the price, so the upgrade is just affordable and must leave 0 coins.
  content().globalData().coins = first.upgradePrice;
  ASSERT_TRUE(Press("MainMenuPlay"));  // to the weapon selection, no browsing
  RunFrames(2);
  const GameObject* upgrade = GameObject::Find("UPGRADEWEAPON");
  ASSERT_NE(upgrade, nullptr) << "the upgrade button shows";
  EXPECT_TRUE(upgrade->activeInHierarchy());
  const GameObject* screen = GameObject::Find("WeaponSelectionScreen");
  ASSERT_NE(screen, nullptr);
  // The main menu has a button named MainMenuPlay as well, so the check looks only among this
  // screen's direct children.
  for (int c = 0; c < screen->childCount(); ++c) {
    const GameObject& child = screen->GetChildObject(c);
    if (child.name() == "MainMenuPlay") {
      EXPECT_FALSE(child.activeSelf()) << "the upgrade takes the play button's place";
    }
  }
  ASSERT_TRUE(Press("UPGRADEWEAPON"));
  EXPECT_EQ(content().globalData().coins, 0);
  ExpectCleanLog();
}

TEST_F(PlayedGame, TheResetControlGivesFreshProgressAfterARestart) {
  ReachMainMenu();
  PlayFromMainMenu();
  WinByKilling(60.0);
  RunFrames(120);
  ASSERT_TRUE(Press("Home"));
  ASSERT_TRUE(RunUntilScene("MainMenu", 1.0));
  RunFrames(10);
  // Progress must exist first; otherwise the zero after the restart would prove nothing about the
  // reset.
  ASSERT_GT(content().globalData().coins, 0);
  ASSERT_TRUE(Press("EnableSettings"));
  ASSERT_TRUE(Press("ClearData"));
  ASSERT_TRUE(Press("DisableSettings"));
  StopEngine();

  StartEngine();
  RunFrames(2);
  EXPECT_EQ(Scene(), "Consent");
  EXPECT_NE(GameObject::Find("TermsPanel"), nullptr) << "the consent question is asked again";
  EXPECT_EQ(content().globalData().coins, 0);
  // The win had opened a second level; back at 1, the section is as on a first launch.
  EXPECT_EQ(content().levelData().levels[0]->totalUnlockedLevels, 1);
  ExpectCleanLog();
}

TEST_F(PlayedGame, ASecondLaunchSkipsTheQuestionAndKeepsProgress) {
  ReachMainMenu();
  PlayFromMainMenu();
  WinByKilling(60.0);
  RunFrames(120);
  const int coins = content().globalData().coins;
  StopEngine();

  StartEngine();
  RunFrames(2);
  EXPECT_EQ(GameObject::Find("TermsPanel"), nullptr);
  EXPECT_EQ(content().globalData().coins, coins);
  // One level is open at first and the win opens the next, 1 + 1 = 2.
  EXPECT_EQ(content().levelData().levels[0]->totalUnlockedLevels, 2);
  ASSERT_TRUE(RunUntilScene("MainMenu", 12.0));
  ExpectCleanLog();
}

}  // namespace
}  // namespace fieldops

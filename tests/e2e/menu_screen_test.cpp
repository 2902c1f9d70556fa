// The menus as the terminal and the page list them: what a mask has scrolled out of view is not
// on the screen, and a drag lands where a finger would: on the weapon model in the middle.

#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "game_session.h"

namespace fieldops::e2e {
namespace {

class MenuScreenTest : public ::testing::Test {
 protected:
  void ToTheMenu(GameSession& game) {
    game.Press("Yes");
    ASSERT_TRUE(game.WaitForScene("MainMenu", 15.0));
    game.Press("Claim");
    game.Press("CloseReward");
  }
  TempFolder folder_{"menu-screen"};
  LogCapture log_;
};

TEST_F(MenuScreenTest, LevelsScrolledOutOfTheRowAreNotListed) {
  GameSession game(folder_.str());
  ToTheMenu(game);
  game.Press("MainMenuPlay");
  game.Press("MainMenuPlay");
  game.Press("MainMenuPlay");
  ASSERT_TRUE(game.Shows("1-1"));
  int listed = 0;
  for (const ModelControl& control : game.Look().controls) {
    if (control.label.rfind("1-", 0) == 0) ++listed;
  }
  EXPECT_GT(listed, 1);
  EXPECT_LT(listed, 40) << "the whole row of 40 is listed, also what lies outside its view";
  EXPECT_FALSE(game.Shows("1-40"));
  EXPECT_FALSE(game.Try("press 1-40"));
}

TEST_F(MenuScreenTest, ADragGoesWhereAFingerWouldAndTurnsTheWeaponModel) {
  GameSession game(folder_.str());
  ToTheMenu(game);
  game.Press("MainMenuPlay");  // the weapon selection, its model in the middle
  ASSERT_TRUE(game.Shows("RIGHT"));
  EXPECT_EQ(game.Do("drag 120 0").output, "dragged");
}

}  // namespace
}  // namespace fieldops::e2e

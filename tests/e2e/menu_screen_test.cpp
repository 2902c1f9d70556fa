// The menus as the terminal and the page list them: what a mask has scrolled out of view is not
// on the screen, and a drag lands where a finger would: on the weapon model in the middle.

#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "engine/objects/object.h"
#include "frontend/garage_rotation_script.h"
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
  game.Press("MainMenuPlay");  // the weapon selection
  game.Press("LoadMaps");      // the section map
  game.Press("MainMenuPlay");  // the first section's levels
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

// A finger on the middle of the weapon screen turns the model; with the settings panel open over
// it, the panel takes the drag (the slider under the finger follows) and the model hears nothing.
TEST_F(MenuScreenTest, ADragGoesWhereAFingerWouldAndAnOpenPanelTakesIt) {
  struct Case {
    const char* what;
    bool settingsOpen;
    const char* reply;
    bool modelTurned;
  };
  const Case cases[] = {
      {"nothing over the model", false, "dragged ModelTurnArea", true},
      {"the settings panel open", true, "dragged Sensitivity", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder(std::string("menu-drag-") + (c.settingsOpen ? "panel" : "model"));
    GameSession game(folder.str());
    ToTheMenu(game);
    game.Press("MainMenuPlay");  // the weapon selection, its model in the middle
    ASSERT_TRUE(game.Shows("RIGHT"));
    if (c.settingsOpen) {
      game.Press("EnableSettings");
      ASSERT_TRUE(game.Shows("DisableSettings"));
    }
    auto sensitivity = [&game] {
      const ModelControl* slider = FindControlByName(game.Look(), "Sensitivity");
      return slider != nullptr ? slider->value : -1.0f;
    };
    const float before = sensitivity();
    EXPECT_EQ(game.Do("drag 120 0").output, c.reply);
    bool turning = false;
    for (const GarageRotationScript* model : Object::FindObjectsOfType<GarageRotationScript>()) {
      turning = turning || model->isDrag;
    }
    EXPECT_EQ(turning, c.modelTurned);
    if (c.settingsOpen) {
      EXPECT_NE(sensitivity(), before) << "the slider under the finger did not follow";
      EXPECT_TRUE(game.Shows("DisableSettings")) << "the drag closed the panel";
    }
  }
}

}  // namespace
}  // namespace fieldops::e2e

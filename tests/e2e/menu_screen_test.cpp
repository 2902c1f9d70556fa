// The menus as the terminal and the page list them: what a mask has scrolled out of view is not
// on the screen, and a drag lands where a finger would: on the weapon model in the middle.

#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"
#include "engine/objects/object.h"
#include "frontend/garage_rotation_script.h"
#include "game_session.h"
#include "view/screen_model_json.h"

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

// The menus' part of the screen names what the next mission takes: the weapon last shown
// unlocked on the weapon screen (a locked one or the grenade pack is not carried) and the map
// section last picked, open or closed. The page's menu backdrop and its map cards read these.
TEST_F(MenuScreenTest, TheScreenNamesTheWeaponAndTheSectionChosenForTheNextMission) {
  GameSession game(folder_.str());
  ToTheMenu(game);
  auto chosen = [&game] { return std::make_pair(game.Look().chosenWeapon, game.Look().chosenSection); };
  EXPECT_EQ(chosen(), std::make_pair(std::string("USP"), 0)) << "a new player's weapon and first map";
  game.Press("MainMenuPlay");  // the weapon selection, on USP
  game.Press("RIGHT");         // SCOUT, locked
  ASSERT_TRUE(game.Shows("UNLOCKBYCOINS"));
  EXPECT_EQ(chosen().first, "USP") << "a locked weapon is not carried";
  game.Press("LEFT");
  game.Press("LEFT");  // the grenade pack
  ASSERT_TRUE(game.Look().ContainsText("GRENADES"));
  EXPECT_EQ(chosen().first, "USP") << "the grenade pack is not carried";
  for (auto& weapon : GameSession::Weapons().weapons) {
    if (weapon && weapon->weaponName == "SCOUT") weapon->locked = false;
  }
  game.Press("RIGHT");
  game.Press("RIGHT");  // SCOUT, open now
  EXPECT_EQ(chosen().first, "SCOUT");
  game.Press("LoadMaps");
  game.Press("DESERT STORM");  // closed: chosen all the same
  EXPECT_EQ(chosen(), std::make_pair(std::string("SCOUT"), 1));

  std::string json;
  EncodeScreenModelScreen(game.Look(), json);
  const nlohmann::json parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["chosen"]["weapon"], "SCOUT") << json;
  EXPECT_EQ(parsed["chosen"]["section"], 1) << json;
}

}  // namespace
}  // namespace fieldops::e2e

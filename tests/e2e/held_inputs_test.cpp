// Held inputs do not outlive their screen: walking, firing and zooming held through the HUD's
// controls are let go when the mission ends and when another scene loads, so nothing a thumb held
// carries into the next mission.

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "game_session.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"

namespace fieldops::e2e {
namespace {

using Outcome = CounterTerroristGameManager::Outcome;

const InputControl& Input() { return *PlayerCharacter::current()->inputControl; }

bool Idle(const InputControl& input) {
  return input.moveX == 0.0f && input.moveY == 0.0f && !input.fireHold && !input.zoomHold && !input.grenadeHold &&
         !input.reloadHold;
}

void ToTheFirstMission(GameSession& game) {
  game.Press("Yes");
  ASSERT_TRUE(game.WaitForScene("MainMenu", 20.0));
  game.Press("Claim");
  game.Press("CloseReward");
  for (const char* name : {"MainMenuPlay", "LoadMaps", "MainMenuPlay", "1-1", "MainMenuPlay"}) game.Press(name);
  ASSERT_TRUE(game.WaitForScene("Gameplay", 10.0));
  game.Do("wait 3");
}

TEST(HeldInputsTest, ASceneLoadAndAMissionsEndLetGoOfEverything) {
  TempFolder folder("held-inputs");
  LogCapture log;
  GameSession game(folder.str(), 3);
  ToTheFirstMission(game);

  // Held through the on-screen controls: the kit sees them.
  game.Do("move forward");
  game.Do("zoom on");
  game.Do("fire nearest");
  game.Do("wait 0.2");
  EXPECT_GT(Input().moveY, 0.0f);
  EXPECT_TRUE(Input().fireHold);
  EXPECT_TRUE(Input().zoomHold);

  // Home from the pause panel loads the menu; the next mission starts with nothing held.
  game.Do("pause");
  game.Press("Home");
  ASSERT_TRUE(game.WaitForScene("MainMenu", 10.0));
  game.Do("wait 0.1");  // the menu's first frames
  EXPECT_FALSE(game.driver().fireHeld());
  EXPECT_FALSE(game.driver().zoomHeld());
  for (const char* name : {"MainMenuPlay", "LoadMaps", "MainMenuPlay", "1-1", "MainMenuPlay"}) game.Press(name);
  ASSERT_TRUE(game.WaitForScene("Gameplay", 10.0));
  game.Do("wait 3");
  EXPECT_TRUE(Idle(Input()));

  // Held to the end of the mission: let go when it is won (by the companions, if not by us).
  game.Do("move left");
  game.Do("zoom on");
  for (int second = 0; second < 120; ++second) {
    const auto* mission = CounterTerroristGameManager::instance.get();
    if (mission == nullptr || mission->outcome() != Outcome::Running) break;
    if (FindControlByName(game.Look(), "Fire") != nullptr) game.Try("fire nearest head");
    game.Do("wait 1");
  }
  ASSERT_EQ(CounterTerroristGameManager::instance->outcome(), Outcome::Completed);
  game.Do("wait 0.5");
  EXPECT_TRUE(Idle(Input()));
  EXPECT_FALSE(game.driver().fireHeld());
}

}  // namespace
}  // namespace fieldops::e2e

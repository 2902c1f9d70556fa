// The mission's on-screen controls as a thumb uses them: through the pointer router at their
// place on the screen, so that a panel over them keeps the soldier still.

#include <gtest/gtest.h>

#include "engine/widgets/pointer_router.h"
#include "engine/widgets/rect_transform.h"
#include "game_fixture.h"
#include "kits/input/touch_controls.h"
#include "kits/input/touch_look_area.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops {
namespace {

using Outcome = PointerRouter::Outcome;

class TouchControlsTest : public testing::PlayedGame {
 protected:
  void EnterMission() {
    ReachMainMenu();
    PlayFromMainMenu();
    RunFrames(120);
    player = PlayerCharacter::current();
    ASSERT_NE(player, nullptr);
    input = player->inputControl.get();
    ASSERT_NE(input, nullptr);
  }
  float Yaw() const { return player->transform().eulerAngles().y; }

  PlayerCharacter* player = nullptr;
  InputControl* input = nullptr;
};

TEST_F(TouchControlsTest, ThumbsWalkLookAndFireThroughTheScreen) {
  EnterMission();

  // Walk: the stick pushed forward moves the soldier until it springs back.
  const Vector3 start = player->transform().position();
  ASSERT_TRUE(TouchControls::PushStick("MoveStick", {0.0f, 1.0f}).pressed());
  RunFrames(30);
  EXPECT_NEAR(input->moveY, 1.0f, 1e-4f);
  EXPECT_GT((player->transform().position() - start).magnitude(), 0.5f);
  ASSERT_TRUE(TouchControls::Release("MoveStick").pressed());
  RunFrames(2);
  EXPECT_EQ(input->moveY, 0.0f);

  // Look: a swipe to the right turns the view to the right, by the swipe's length.
  GameObject* area = GameObject::Find("LookArea");
  ASSERT_NE(area, nullptr);
  const float yaw = Yaw();
  const Vector2 swipe = area->GetComponent<TouchLookArea>()->SwipeFor({20.0f / player->lookSpeed, 0.0f});
  ASSERT_TRUE(TouchControls::Swipe("LookArea", swipe).pressed());
  RunFrames(3);
  EXPECT_NEAR(Mathf::WrapAngle(Yaw() - yaw), 20.0f, 0.5f);
  EXPECT_EQ(input->rawLookX, 0.0f);

  // Fire: held, the trigger stays pulled; let go, it comes off.
  ASSERT_TRUE(TouchControls::Hold("Fire").pressed());
  RunFrames(3);
  EXPECT_TRUE(input->fireHold);
  ASSERT_TRUE(TouchControls::Release("Fire").pressed());
  RunFrames(3);
  EXPECT_FALSE(input->fireHold);

  // Several at once, each with a finger of its own.
  ASSERT_TRUE(TouchControls::Hold("Zoom").pressed());
  ASSERT_TRUE(TouchControls::PushStick("MoveStick", {1.0f, 0.0f}).pressed());
  RunFrames(3);
  EXPECT_TRUE(input->zoomHold);
  EXPECT_NEAR(input->moveX, 1.0f, 1e-4f);
  TouchControls::ReleaseAll();
  RunFrames(3);
  EXPECT_FALSE(input->zoomHold);
  EXPECT_EQ(input->moveX, 0.0f);
}

TEST_F(TouchControlsTest, BehindThePausePanelNoControlMovesTheSoldier) {
  EnterMission();
  ASSERT_TRUE(TouchControls::Tap("Pause").pressed());
  RunFrames(2);
  GameObject* pause = GameObject::Find("PausePanel");
  ASSERT_NE(pause, nullptr);
  const float yaw = Yaw();
  for (const char* name : {"Fire", "Zoom", "Reload", "Grenade", "MoveStick", "LookArea", "BackupWeapon", "Pause"}) {
    SCOPED_TRACE(name);
    Component* control = PointerRouter::FindControl(name);
    ASSERT_NE(control, nullptr);
    const PointerRouter::Result r = PointerRouter::current().PressControl(*control);
    EXPECT_EQ(r.outcome, Outcome::Covered);
    EXPECT_EQ(r.coveredBy, "PausePanel");
    EXPECT_EQ(TouchControls::Hold(name).outcome, Outcome::Covered);
  }
  EXPECT_EQ(TouchControls::Swipe("LookArea", {400.0f, 0.0f}).outcome, Outcome::Covered);
  RunFrames(5);
  EXPECT_FALSE(input->fireHold);
  EXPECT_FALSE(input->grenadeHold);
  EXPECT_EQ(input->moveY, 0.0f);
  EXPECT_EQ(Yaw(), yaw);

  ASSERT_TRUE(TouchControls::Tap("Resume").pressed());
  RunFrames(2);
  EXPECT_TRUE(TouchControls::Hold("Fire").pressed());
  RunFrames(2);
  EXPECT_TRUE(input->fireHold);
  TouchControls::ReleaseAll();
}

TEST_F(TouchControlsTest, AGrenadeTapThrowsOne) {
  EnterMission();
  PlayerWeapons* weapons = player->weapons.get();
  ASSERT_NE(weapons, nullptr);
  WeaponBehavior* grenade = weapons->grenadeWeapon.get();
  ASSERT_NE(grenade, nullptr);
  const int before = grenade->ammo + grenade->bulletsLeft;
  ASSERT_TRUE(TouchControls::Tap("Grenade").pressed());
  RunFrames(60);
  EXPECT_LT(grenade->ammo + grenade->bulletsLeft, before);
}

}  // namespace
}  // namespace fieldops

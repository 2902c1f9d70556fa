/*
 * Runs the shooter kit's player in the arena of ShooterScene and checks death, healing, the health
 * display, slow motion, movement, look, zoom and auto-fire. Tests set input fields, player fields
 * or hooks, let whole frames of 1/60 s pass with RunSeconds, and read the state left behind. The
 * hooks, the time scale and the navigation mesh are shared by the whole process; the scene's
 * constructor resets them, so a test sets its own only once the scene exists.
 */
#include <gtest/gtest.h>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "kits/shooter/health_text.h"
#include "kits/shooter/shooter_scene.h"

namespace fieldops::testing {
namespace {

class PlayerCharacterTest : public ::testing::Test, public ShooterScene {};

TEST_F(PlayerCharacterTest, DeathSequenceEndsInTheFailureHookOnceAfterFadeAndATenth) {
  int failures = 0;
  double calledAt = -1.0;
  ShooterHooks::Set().playerDeathFinished = [&] {
    ++failures;
    calledAt = Time::timeAsDouble();
  };
  player->deathFadeTime = 1.0f;
  RunSeconds(0.5);
  const double diedAt = Time::timeAsDouble();
  // 500 damage against 100 hit points stops at 0 and does not go to -400.
  player->ApplyDamage(500.0f, Vector3::forward(), {}, nullptr, false, false);
  EXPECT_TRUE(player->dead);
  EXPECT_FLOAT_EQ(player->hitPoints, 0.0f);
  // Further hits while dying change nothing and start nothing.
  player->ApplyDamage(10.0f, Vector3::forward(), {}, nullptr, false, true);

  // The hook is due 1.1 s after death, a 1 s fade and a 0.1 s wait. This stops three frames
  // earlier, at 1.05 s.
  RunSeconds(1.0 + 0.1 - 3 * kFrame);
  EXPECT_EQ(failures, 0) << "not before the fade and the wait are over";
  EXPECT_GT(player->fadeAmount, 0.9f);
  RunSeconds(0.2);
  EXPECT_EQ(failures, 1);
  // Time is only seen at frame ends, so the moment may be off by up to two and a half frames,
  // about 0.04 s.
  EXPECT_NEAR(calledAt - diedAt, 1.1, 2.5 * kFrame);
  RunSeconds(2.0);
  EXPECT_EQ(failures, 1);
  EXPECT_FLOAT_EQ(player->fadeAmount, 1.0f);
}

TEST_F(PlayerCharacterTest, HealStaysWithinTheMaximum) {
  struct Case {
    float before;
    float amount;
    bool hungerThirst;
    float after;
  };
  // Healing stops at 100, a negative amount does nothing, and with the hungerThirst flag set the
  // points stay as they were.
  const Case cases[] = {
      {50, 30, false, 80},  {90, 30, false, 100}, {100, 10, false, 100},
      {50, -5, false, 50},  {50, 30, true, 50},   {0.5f, 50, false, 50.5f},
  };
  for (const Case& c : cases) {
    player->hitPoints = c.before;
    player->HealPlayer(c.amount, c.hungerThirst);
    EXPECT_FLOAT_EQ(player->hitPoints, c.after) << c.before << " + " << c.amount;
  }
  player->Die();
  player->HealPlayer(50);
  EXPECT_LE(player->hitPoints, 0.0f) << "the dead are not healed";
}

TEST_F(PlayerCharacterTest, HealthDisplayFollowsTheHitPoints) {
  HealthText& display = GameObject::Create("Health").AddComponent<HealthText>();
  RunSeconds(kFrame);
  EXPECT_FLOAT_EQ(display.healthGui, 100.0f);
  player->hitPoints = 35.0f;
  RunSeconds(kFrame);
  EXPECT_FLOAT_EQ(display.healthGui, 35.0f);
  // Now the display counts at 10 points a second: from 35 toward 25 it has reached 30 after half a
  // second.
  display.countSpeed = 10.0f;
  player->hitPoints = 25.0f;
  RunSeconds(0.5);
  EXPECT_NEAR(display.healthGui, 30.0f, 0.5f);
}

TEST_F(PlayerCharacterTest, SlowMotionEndsWithoutUnfreezingAFrozenGame) {
  player->StartSlowMotion(1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), player->slowMotionTimeScale);
  // The duration runs in unscaled time: one second of slow motion is over after 1.1 s of frames,
  // however slow the game goes.
  RunSeconds(1.1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(player->slowMotionActive);

  player->StartSlowMotion(1.0f);
  RunSeconds(0.5);
  Time::SetTimeScale(0.0f);  // the complete screen freezes the game meanwhile
  // The slow motion runs out during this second. Its end must leave the scale at 0, as something
  // else has set it since.
  RunSeconds(1.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(player->slowMotionActive);
}

TEST_F(PlayerCharacterTest, StrafeFactorIsReadEveryPhysicsStepAndLimitsPureSidewaysSpeed) {
  int reads = 0;
  ShooterHooks::Set().strafeFactor = [&reads] {
    ++reads;
    return 0.5f;
  };
  input->moveX = 1.0f;
  RunSeconds(1.0);
  // About 50 reads in 60 frames: the hook follows the physics step, not the frame.
  EXPECT_NEAR(static_cast<float>(reads), 50.0f, 1.0f);
  EXPECT_FLOAT_EQ(player->speedLimit(), player->diagonalStrafeAmount * 0.5f);
  // After one second the distance covered equals the limited speed.
  EXPECT_NEAR(playerObject->transform().position().x,
              player->walkSpeed * player->diagonalStrafeAmount * 0.5f, 0.15f);

  input->moveY = 1.0f;  // not purely sideways any more
  RunSeconds(0.1);
  EXPECT_FLOAT_EQ(player->speedLimit(), 1.0f);
}

TEST_F(PlayerCharacterTest, LookSensitivityScalesOnlyTheTouchStick) {
  ShooterHooks::Set().lookSensitivity = [] { return 3.0f; };
  input->rawLookX = 1.0f;
  input->touchLookX = 2.0f;
  RunSeconds(kFrame);
  EXPECT_FLOAT_EQ(input->lookX, 1.0f + 2.0f * 3.0f);
  // Without the hook the factor is 1, so the sum falls from 1 + 2 * 3 = 7 to 1 + 2 = 3.
  ShooterHooks::Reset();
  RunSeconds(kFrame);
  EXPECT_FLOAT_EQ(input->lookX, 3.0f);
}

TEST_F(PlayerCharacterTest, ZoomFlagFollowsTheZoomInputOfTheWeaponInHand) {
  // The rifle is the weapon in hand, and the scene sets its canZoom.
  input->zoomHold = true;
  RunSeconds(0.1);
  EXPECT_TRUE(player->zoomed);
  input->zoomHold = false;
  RunSeconds(0.1);
  EXPECT_FALSE(player->zoomed);
}

// Auto-fire: the weapon fires by itself only while the hook says so and the aim ray meets "Flesh".
TEST(AutoFireTest, FiresOnlyAtFleshWhileTheHookIsOn) {
  struct Case {
    const char* tag;
    int hook;  // -1 unset, 0 false, 1 true
    bool fires;
  };
  const Case cases[] = {
      {"Flesh", 1, true}, {"Flesh", 0, false}, {"Flesh", -1, false}, {"Wall", 1, false},
  };
  for (const Case& c : cases) {
    // A new scene for each case clears the hooks, so the -1 case has none set. The hook must be
    // set after this line or the constructor would wipe it.
    ShooterScene scene;
    int hookReads = 0;
    if (c.hook >= 0) {
      ShooterHooks::Set().autoFireEnabled = [&hookReads, on = c.hook == 1] {
        ++hookReads;
        return on;
      };
    }
    GameObject& target = GameObject::Create("Target");
    target.SetTag(c.tag);
    // At eye height, the player's 1 plus the eye's 0.6, and straight ahead, so the aim ray meets
    // the box.
    target.transform().SetPosition({0, 1.6f, 8});
    target.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    scene.RunSeconds(0.5);
    EXPECT_EQ(scene.rifle->shotsFired > 0, c.fires) << c.tag << " hook " << c.hook;
    if (c.hook >= 0) {
      // Half a second is 30 frames; one is allowed for the start.
      EXPECT_GE(hookReads, 29) << "read every frame";
    }
  }
}

}  // namespace
}  // namespace fieldops::testing

namespace fieldops::testing {
namespace {

TEST(PlayerOnNavMeshTest, StepsStayOnTheMesh) {
  ShooterScene scene;
  NavMeshData floor;
  // A floor of 10 by 10 units around the origin, added after the scene because its constructor
  // removes all mesh data.
  floor.AddQuad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
  NavMeshDataInstance added = NavMesh::AddNavMeshData(floor);
  scene.input->moveY = 1.0f;
  scene.RunSeconds(4.0);  // 20 units at full speed, but the floor ends at z = 5
  const Vector3 p = scene.playerObject->transform().position();
  // The player must stop at the edge, with a little slack, and the lower bound shows that it did
  // walk there.
  EXPECT_LE(p.z, 5.2f);
  EXPECT_GT(p.z, 4.0f);
  EXPECT_FLOAT_EQ(p.y, scene.player->heightAboveGround);
  NavMesh::RemoveData(added);
}

}  // namespace
}  // namespace fieldops::testing

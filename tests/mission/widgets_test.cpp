// The mission's small widgets on a running mission: the health bar, the grenade counter and the
// grenades of the next mission, the launcher's reload count, the scope overlay flips, the scope
// release on deactivation and the strafe tween with its bounded diagnostic.

#include <gtest/gtest.h>

#include "kits/shooter/health_text.h"
#include "kits/tween/tween_animation.h"
#include "mission/combat_world.h"
#include "mission/grenade_counter.h"
#include "mission/health_bar.h"
#include "mission/scope.h"
#include "mission/strafe_tween.h"

namespace fieldops::testing {
namespace {

// Each test starts a combat mission, hangs the component under test on a new or existing object,
// changes the state it watches, lets the game run for a moment and checks what it left behind.
// StartCombat has to come first, because the player, guns, switcher and mission that the tests
// reach into belong to the running mission. Effects are read after RunSeconds where a component
// needs frames to react, and straight after SetActive where activation itself must do the work.
// The scope tests share a second fixture that builds a watcher with two objects to flip.
class WidgetsTest : public ::testing::Test, public CombatWorld {
 protected:
  InputControl& Input() const { return *player->GetComponent<InputControl>(); }
};

TEST_F(WidgetsTest, TheHealthBarShowsTheShownHealthOverTheMaximum) {
  StartCombat({0, 10, 5, 1});
  GameObject& bar = GameObject::Create("HealthBar");
  Image& image = bar.AddComponent<Image>();
  HealthImage& health = bar.AddComponent<HealthImage>();
  health.healthText = &GameObject::Create("HealthText").AddComponent<HealthText>();
  player->hitPoints = 35.0f;
  RunSeconds(0.05);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.35f);
}

TEST_F(WidgetsTest, GrenadesThrownInAMissionAreBackAtTheNextMission) {
  profile->grenades = 10;
  // Each round shows 10, throws two and shows 8. If throws were written back to the profile, the
  // second round would open at 8 and fail its first check.
  for (int round = 0; round < 2; ++round) {
    StartCombat({0, 10, 5, 1});
    GameObject& counterObject = GameObject::Create("GrenadeCount");
    Text& text = counterObject.AddComponent<Text>();
    counterObject.AddComponent<GrenadeCountText>().grenadeWeapon = grenade;
    RunSeconds(0.5);  // the opening weapon switch is over
    EXPECT_EQ(text.text(), "10") << "mission " << round;
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(switcher->ThrowGrenade());
      RunSeconds(1.5);
    }
    EXPECT_EQ(text.text(), "8");
    EXPECT_EQ(profile->grenades, 10) << "a mission never spends the saved grenades";
  }

  // The grenade weapon loads the saved count itself when it is created.
  profile->grenades = 6;
  GameObject& own = GameObject::Create("OwnGrenade");
  // Kept inactive until both components are on it. No frame runs before the checks, so the count
  // must be loaded by the time SetActive(true) returns.
  own.SetActive(false);
  WeaponBehavior& weapon = own.AddComponent<WeaponBehavior>();
  own.AddComponent<UpdateGrenadeAmmo>();
  own.SetActive(true);
  EXPECT_EQ(weapon.ammo, 6);
  EXPECT_EQ(weapon.bulletsLeft, 6);
}

TEST_F(WidgetsTest, TheLauncherLoadsTwoRoundsPerReloadStepASecondAfterItIsDrawn) {
  StartCombat({0, 10, 5, 1});
  WeaponBehavior& launcher = *guns[12];
  // Starts at 1 so that the step to 2 is visible.
  launcher.bulletsToReload = 1;
  launcher.gameObject().AddComponent<SetM79ReloadCount>();
  RunSeconds(2.0);
  EXPECT_EQ(launcher.bulletsToReload, 1) << "not drawn, not activated";
  switcher->DrawImmediately(12);
  // The two waits bracket the delay: still 1 at 0.9 seconds after the draw, 2 at 1.1 seconds.
  RunSeconds(0.9);
  EXPECT_EQ(launcher.bulletsToReload, 1);
  RunSeconds(0.2);
  EXPECT_EQ(launcher.bulletsToReload, 2);
}

class ScopeTest : public WidgetsTest {
 protected:
  GameObject* scopeImage = nullptr;
  GameObject* crosshair = nullptr;
  // Call this first in a test: both pointers are null until then. The two objects start in
  // opposite states, so one flip swaps which of them shows.
  void Build() {
    StartCombat({0, 10, 5, 1});
    GameObject& watcher = GameObject::Create("ScopeWatcher");
    EnableScopeImageIfSniperZoomed& scope = watcher.AddComponent<EnableScopeImageIfSniperZoomed>();
    scopeImage = &GameObject::Create("ScopeImage");
    scopeImage->SetActive(false);
    crosshair = &GameObject::Create("Crosshair");
    // Order matters: the scope image is the first object, whose visibility decides whether another
    // weapon may flip the list.
    scope.objectsToToggleList = {{scopeImage}, {crosshair}};
    RunSeconds(0.05);
  }
  void Zoom(bool on) {
    Input().zoomHold = on;
    RunSeconds(0.1);
  }
};

TEST_F(ScopeTest, ZoomingWithAScopedWeaponFlipsTheListInAndOut) {
  Build();
  ASSERT_EQ(switcher->currentWeapon, 3);
  Zoom(true);
  EXPECT_TRUE(scopeImage->activeSelf());
  EXPECT_FALSE(crosshair->activeSelf());
  Zoom(false);
  EXPECT_FALSE(scopeImage->activeSelf());
  EXPECT_TRUE(crosshair->activeSelf());
}

TEST_F(ScopeTest, WithAnotherWeaponTheListFlipsOnlyWhileItsFirstObjectShows) {
  Build();
  switcher->DrawImmediately(5);
  Zoom(true);
  EXPECT_FALSE(scopeImage->activeSelf()) << "slot 5 with the scope image hidden: nothing";
  EXPECT_TRUE(crosshair->activeSelf());
  Zoom(false);

  // Zoomed in with slot 3, switched to slot 5, zoomed out: the scope comes down.
  switcher->DrawImmediately(3);
  Zoom(true);
  ASSERT_TRUE(scopeImage->activeSelf());
  switcher->DrawImmediately(5);
  // Held again after the switch, so frames run with slot 5 zoomed before the release.
  Input().zoomHold = true;
  RunSeconds(0.1);
  Zoom(false);
  EXPECT_FALSE(scopeImage->activeSelf());
  EXPECT_TRUE(crosshair->activeSelf());
}

int scopePresses = 0;
// Counts only events that carry true, which is how the release on deactivation is expected to
// arrive.
void CountScopePress(bool pressed) { scopePresses += pressed ? 1 : 0; }

TEST_F(WidgetsTest, DeactivatingWhileTheScopeOverlayShowsAnnouncesAScopeRelease) {
  StartCombat({0, 10, 5, 1});
  GameObject& overlay = GameObject::Create("SniperScope");
  mission->gameplayUI.sniperScope = &overlay;
  GameObject& holder = GameObject::Create("ScopeHolder");
  holder.AddComponent<DisableScopeOnDisable>();
  scopePresses = 0;
  GameEvents::OnScopePressedEvent.Add(&CountScopePress);
  holder.SetActive(false);
  EXPECT_EQ(scopePresses, 1);
  holder.SetActive(true);
  overlay.SetActive(false);
  holder.SetActive(false);
  EXPECT_EQ(scopePresses, 1) << "no overlay up, nothing to release";
  // The event outlives this test, so the handler must not stay registered.
  GameEvents::OnScopePressedEvent.Remove(&CountScopePress);
}

TEST_F(WidgetsTest, TheStrafeTweenFollowsTheSidewaysInputAndItsDiagnosticStaysBounded) {
  StartCombat({0, 10, 5, 1});
  GameObject& sway = GameObject::Create("Sway");
  sway.SetActive(false);
  TweenAnimation& tween = sway.AddComponent<TweenAnimation>();
  tween.duration = 0.5f;
  // The object carries its own input, so the test drives moveX here and not through the player.
  InputControl& input = sway.AddComponent<InputControl>();
  PlayerStrafeScript& strafe = sway.AddComponent<PlayerStrafeScript>();
  sway.SetActive(true);
  RunSeconds(0.05);
  // Taken after the first frames, so the check measures only the shift: an input of 0.5 moves the
  // end value by 1.0.
  const float start = tween.endValue.x;
  input.moveX = 0.5f;
  RunSeconds(2.0);
  EXPECT_NEAR(tween.endValue.x - start, 1.0f, 0.02f);
  EXPECT_TRUE(log().Contains("MoveX:0.5"));
  EXPECT_LE(strafe.logLinesWritten(), 2) << "a held value is written once";

  // A value that changes every frame for a minute: at most one line per second.
  for (int frame = 0; frame < 3600; ++frame) {
    // Each frame differs from the last, so skipping unchanged values cannot limit the log; only
    // the time limit can.
    input.moveX = (frame % 2 == 0) ? 0.25f : -0.25f;
    engine.Step(kFrame);
  }
  // Two lines from the first part, 60 for the minute and one for a partial second at the edge,
  // against 3600 changes.
  EXPECT_LE(strafe.logLinesWritten(), 2 + 61);
}

}  // namespace
}  // namespace fieldops::testing

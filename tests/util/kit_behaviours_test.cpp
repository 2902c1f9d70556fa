// The scene behaviours that act on kit objects: explosion effects switched with an explosive
// weapon, and the minimap pointed at the scene's vehicle.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_compass.h"
#include "kits/shooter/weapon_behavior.h"
#include "kits/shooter/weapon_effects.h"
#include "util/mini_map_current_car_target.h"
#include "util/set_explosive_effects_on_enable.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ExplosiveEffectsTest : public ::testing::Test {
 protected:
  /// A hidden launcher with `ammo` rounds in reserve carrying the behaviour.
  SetExplosiveEffectsOnEnable& Launcher(int ammo) {
    GameObject& launcher = GameObject::Create("Launcher");
    // Hidden before the components go on, so fire mode and ammo are set by the time the behaviour
    // is first enabled.
    launcher.SetActive(false);
    WeaponBehavior& weapon = launcher.AddComponent<WeaponBehavior>();
    weapon.fireMode = WeaponBehavior::FireMode::Explosive;
    weapon.ammo = ammo;
    return launcher.AddComponent<SetExplosiveEffectsOnEnable>();
  }

  Engine engine;
  // Declared after the engine because members are initialised in order, and the object has to be
  // created in a running engine.
  WeaponEffects& effects = GameObject::Create("WeaponEffects").AddComponent<WeaponEffects>();
};

TEST_F(ExplosiveEffectsTest, WeaponWithAmmunitionSwitchesEffectsOnWhileOut) {
  SetExplosiveEffectsOnEnable& behaviour = Launcher(4);
  GameObject& launcher = behaviour.gameObject();

  // Showing the launcher resolves both references, the weapon from its own object and the effects
  // from the scene. The ammo of 4 then allows the flag to be set.
  launcher.SetActive(true);
  EXPECT_EQ(behaviour.weaponBehaviour.get(), launcher.GetComponent<WeaponBehavior>());
  EXPECT_EQ(behaviour.weaponEffects.get(), &effects) << "found by search when not authored";
  EXPECT_TRUE(effects.explosionEffectsEnabled);

  launcher.SetActive(false);
  EXPECT_FALSE(effects.explosionEffectsEnabled);
  launcher.SetActive(true);
  EXPECT_TRUE(effects.explosionEffectsEnabled) << "every draw switches them on again";
}

TEST_F(ExplosiveEffectsTest, EmptyWeaponLeavesEffectsOffButPuttingItAwayAlwaysSwitchesOff) {
  SetExplosiveEffectsOnEnable& behaviour = Launcher(0);
  GameObject& launcher = behaviour.gameObject();
  // With no ammo the flag keeps its starting value of false, so it is raised by hand below to give
  // the hide something to clear.
  launcher.SetActive(true);
  EXPECT_FALSE(effects.explosionEffectsEnabled);

  effects.explosionEffectsEnabled = true;  // another weapon's doing
  // Hiding depends neither on ammo nor on who set the flag. Weapons share the manager's one flag,
  // so putting this empty launcher away also ends effects that another weapon turned on.
  launcher.SetActive(false);
  EXPECT_FALSE(effects.explosionEffectsEnabled);
}

TEST_F(ExplosiveEffectsTest, AuthoredManagerIsKeptAndMissingOnesAreSkipped) {
  WeaponEffects& other = GameObject::Create("OtherEffects").AddComponent<WeaponEffects>();
  SetExplosiveEffectsOnEnable& behaviour = Launcher(2);
  // Assigned while the launcher is still hidden; the scene search happens on show and must not
  // replace a reference that is already there.
  behaviour.weaponEffects = &other;
  behaviour.gameObject().SetActive(true);
  EXPECT_TRUE(other.explosionEffectsEnabled);
  EXPECT_FALSE(effects.explosionEffectsEnabled);

  // No weapon on the object and no manager anywhere: nothing to switch, and nothing breaks.
  Object::Destroy(&other.gameObject());
  Object::Destroy(&effects.gameObject());
  // The step has to come before the next show, so that the search cannot still find a manager
  // awaiting destruction.
  engine.Step(kFrame);
  GameObject& bare = GameObject::Create("Bare");
  bare.SetActive(false);
  // Neither reference can be filled here, so both show and hide have to cope with null before they
  // touch the flag.
  SetExplosiveEffectsOnEnable& lone = bare.AddComponent<SetExplosiveEffectsOnEnable>();
  bare.SetActive(true);
  bare.SetActive(false);
  EXPECT_FALSE(lone.weaponBehaviour);
  EXPECT_FALSE(lone.weaponEffects);
}

TEST(MiniMapCurrentCarTargetTest, PointsMapAndCompassAtTheShipOnItsFirstFrame) {
  Engine engine;
  MiniMap& map = GameObject::Create("Map").AddComponent<MiniMap>();
  MiniMapCompass& compass = GameObject::Create("Compass").AddComponent<MiniMapCompass>();
  // Named Boat but tagged Ship, so finding it shows that the tag decides.
  GameObject& ship = GameObject::Create("Boat");
  ship.SetTag("Ship");
  MiniMapCurrentCarTarget& pointer = GameObject::Create("Pointer").AddComponent<MiniMapCurrentCarTarget>();
  pointer.miniMap = &map;
  pointer.miniMapCompass = &compass;
  EXPECT_FALSE(map.target) << "nothing before the first frame";

  engine.Step(kFrame);
  EXPECT_EQ(pointer.currentCar.get(), &ship);
  // The same ship is handed out in two forms: the map takes the object, the compass its transform.
  EXPECT_EQ(map.target.get(), &ship);
  EXPECT_EQ(compass.target.get(), &ship.transform());
}

TEST(MiniMapCurrentCarTargetTest, WithoutAnActiveShipBothTargetsStay) {
  Engine engine;
  MiniMap& map = GameObject::Create("Map").AddComponent<MiniMap>();
  MiniMapCompass& compass = GameObject::Create("Compass").AddComponent<MiniMapCompass>();
  GameObject& player = GameObject::Create("Player");
  // Both targets are set beforehand, so a failed lookup that wrote null over them would be
  // noticed.
  map.SetTarget(&player);
  compass.SetTarget(&player.transform());
  GameObject& hiddenShip = GameObject::Create("Boat");
  hiddenShip.SetTag("Ship");
  // The search passes over an inactive object, so the scene counts as having no ship.
  hiddenShip.SetActive(false);
  MiniMapCurrentCarTarget& pointer = GameObject::Create("Pointer").AddComponent<MiniMapCurrentCarTarget>();
  pointer.miniMap = &map;
  pointer.miniMapCompass = &compass;

  engine.Step(kFrame);
  EXPECT_FALSE(pointer.currentCar);
  EXPECT_EQ(map.target.get(), &player);
  EXPECT_EQ(compass.target.get(), &player.transform());
}

}  // namespace
}  // namespace fieldops

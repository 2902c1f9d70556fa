/*
 * Drops guns from dying soldiers and checks where they come from, what they copy from their
 * template and what picking them up does. The shared shooter scene supplies the player, the
 * weapons and the enemy pool; SetUp adds the soldiers and a gun pool of two per template, then
 * runs a frame to fill it. DropGun is called directly on a spawned soldier, so no fight is needed.
 */
#include <gtest/gtest.h>

#include "kits/shooter/dropped_gun_pool.h"
#include "kits/shooter/health_pickup.h"
#include "kits/shooter/shooter_scene.h"

namespace fieldops::testing {
namespace {

class DroppedGunTest : public ::testing::Test, public ShooterScene {
 protected:
  // Base classes are constructed before members, so the scene is ready when this initialiser uses
  // it.
  GameObject& soldier = MakeSoldier("Soldier", false);

  void SetUp() override {
    // The soldiers are listed and gunsPerTemplate is set before the first frame, because that
    // frame decides which guns are made and how many.
    enemies->AddPrefab(soldier, 3);
    GameObject& guns = GameObject::Create("DroppedGuns");
    pool = &guns.AddComponent<DroppedGunPool>();
    pool->gunsPerTemplate = 2;
    RunSeconds(kFrame);  // the first frame fills the copies the scene's characters name
  }

  DroppedGunPool* pool = nullptr;
};

TEST_F(DroppedGunTest, DeathsDropGunsFromTheFilledPoolRecyclingTheOldest) {
  ASSERT_EQ(pool->Capacity(*gunItem), 2);
  Transform* a = enemies->Spawn(soldier, {1, 0, 5}, Quaternion::identity());
  Transform* b = enemies->Spawn(soldier, {2, 0, 5}, Quaternion::identity());
  Transform* c = enemies->Spawn(soldier, {3, 0, 5}, Quaternion::identity());
  Transform* first = a->gameObject().GetComponent<CharacterDamage>()->DropGun();
  Transform* second = b->gameObject().GetComponent<CharacterDamage>()->DropGun();
  Transform* third = c->gameObject().GetComponent<CharacterDamage>()->DropGun();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(third, first) << "the gun dropped longest ago is taken up again";
  // The reused gun must also have moved to the third soldier, not stayed where the first one
  // dropped it.
  EXPECT_EQ(third->position(), c->position());
  EXPECT_EQ(pool->Capacity(*gunItem), 2) << "nothing made during play";
}

TEST_F(DroppedGunTest, SpinSwitchedOnTheTemplateShowsOnLaterDrops) {
  auto& record = *enemies->Spawn(soldier, {0, 0, 5}, Quaternion::identity())
                      ->gameObject()
                      .GetComponent<CharacterDamage>();
  Transform* before = record.DropGun();
  EXPECT_FALSE(before->gameObject().GetComponent<ItemSpin>()->enabled());

  // The pooled copies were made in SetUp, before this change, so the next drop has to take the
  // spin settings over from the template again.
  ItemSpin& templateSpin = *gunItem->GetComponent<ItemSpin>();
  templateSpin.useWorldSpace = true;
  templateSpin.SetEnabled(true);
  Transform* after = record.DropGun();
  ItemSpin& spin = *after->gameObject().GetComponent<ItemSpin>();
  EXPECT_TRUE(spin.enabled());
  EXPECT_TRUE(spin.useWorldSpace);
  const float yaw = after->eulerAngles().y;
  RunSeconds(0.5);
  EXPECT_NE(after->eulerAngles().y, yaw) << "it turns in place";
}

TEST_F(DroppedGunTest, PickingUpGivesThePlayerTheGunAndRemovesTheItem) {
  // Six places make index 5 valid, the number the dropped gun carries; the new weapon is stored
  // there below.
  weapons->weaponOrder.resize(6);
  GameObject& smg = GameObject::Create("Smg", &weapons->transform());
  WeaponBehavior& gun = smg.AddComponent<WeaponBehavior>();
  gun.haveWeapon = false;
  gun.ammo = 0;
  weapons->weaponOrder[5] = &smg;

  auto& record = *enemies->Spawn(soldier, {0, 0, 5}, Quaternion::identity())
                      ->gameObject()
                      .GetComponent<CharacterDamage>();
  Transform* item = record.DropGun();
  DroppedGun& dropped = *item->gameObject().GetComponent<DroppedGun>();
  EXPECT_EQ(dropped.weaponNumber, 5);
  EXPECT_TRUE(dropped.PickUpItem(*playerObject));
  EXPECT_TRUE(gun.haveWeapon);
  // The weapon was neither owned nor loaded, so one full magazine is exactly what the pickup gave.
  EXPECT_EQ(gun.ammo, gun.bulletsPerMag);
  EXPECT_FALSE(pool->IsSpawned(*item));
  EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(DroppedGunTest, HealthPickupHealsWithinTheMaximumAndStaysAtFullHealth) {
  GameObject& kit = GameObject::Create("Medkit");
  HealthPickup& pickup = kit.AddComponent<HealthPickup>();
  EXPECT_FALSE(pickup.PickUpItem(*playerObject)) << "nothing to heal";
  EXPECT_TRUE(kit.activeSelf());
  // Ten points are missing, and the result must stop at 100 however much the kit could heal. Only
  // a pickup that heals is used up.
  player->hitPoints = 90.0f;
  EXPECT_TRUE(pickup.PickUpItem(*playerObject));
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  EXPECT_FALSE(kit.activeSelf());
}

}  // namespace
}  // namespace fieldops::testing

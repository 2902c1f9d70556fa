// The loadout in a mission: the three weapon buttons at the start and on every press, the
// inventory entries, the upgrades of the equipped weapon, and a button whose picture the table
// does not know.

#include <gtest/gtest.h>

#include "mission/combat_world.h"
#include "mission/set_gun_upgrades.h"

namespace fieldops::testing {
namespace {

// Equips a weapon, starts a mission and compares the weapon in hand with the pictures on the
// primary, secondary and backup buttons, then presses buttons or inventory entries and compares
// again. Equip and the catalogue changes come before StartCombat, because the mission picks up the
// equipped weapon as it starts. A short run of frames follows each press so that the switch can
// finish. The upgrade tests add SetGunUpgrades after the start, when the guns it changes exist.
class LoadoutTest : public ::testing::Test, public CombatWorld {
 protected:
  // Searches by weaponIndex, so callers do not depend on the order of the list. A slot without an
  // entry gives null.
  WeaponItem* Entry(int slot) const {
    for (const Ref<WeaponItem>& e : inventory->weapons) {
      if (e->weaponIndex == slot) return e.get();
    }
    return nullptr;
  }
};

TEST_F(LoadoutTest, TheEquippedWeaponWaitsOnTheSecondaryButtonAndEachPressSwapsItWithTheHand) {
  Equip(5);
  StartCombat({0, 10, 5, 1});
  RunSeconds(0.5);
  EXPECT_EQ(selection->currentWeaponIndex, 5);
  EXPECT_EQ(switcher->currentWeapon, 3) << "every mission starts with slot 3 in hand";
  EXPECT_EQ(primaryImage->sprite(), SpriteOf(3));
  EXPECT_EQ(secondaryImage->sprite(), SpriteOf(5));
  EXPECT_EQ(backupImage->sprite(), SpriteOf(2)) << "the authored backup picture";
  EXPECT_TRUE(secondaryButton->interactable());

  // The button and the hand trade places: 5 goes to the hand and 3 to the button, and the next
  // press reverses it.
  ASSERT_TRUE(secondaryButton->Press());
  RunSeconds(0.5);
  EXPECT_EQ(switcher->currentWeapon, 5);
  EXPECT_TRUE(guns[5]->gameObject().activeSelf());
  EXPECT_EQ(primaryImage->sprite(), SpriteOf(5));
  EXPECT_EQ(secondaryImage->sprite(), SpriteOf(3));

  ASSERT_TRUE(secondaryButton->Press());
  RunSeconds(0.5);
  EXPECT_EQ(switcher->currentWeapon, 3);
  EXPECT_EQ(secondaryImage->sprite(), SpriteOf(5));

  // The backup button trades with the hand in the same way: it showed 2 while 3 was held, so it
  // ends up showing 3.
  ASSERT_TRUE(backupButton->Press());
  RunSeconds(0.5);
  EXPECT_EQ(switcher->currentWeapon, 2);
  EXPECT_EQ(backupImage->sprite(), SpriteOf(3));
}

TEST_F(LoadoutTest, WithSlot3EquippedOrInTestingTheSecondaryButtonKeepsTheAuthoredPrimaryPicture) {
  struct Case {
    int equipped;
    bool testing;
  };
  // Two separate reasons lead to the authored picture of slot 7: the equipped weapon is the one
  // already in hand, or testing mode leaves the equipped weapon 5 aside.
  for (const Case c : {Case{3, false}, Case{5, true}}) {
    setup.enableTesting = c.testing;
    Equip(c.equipped);
    StartCombat({0, 10, 5, 1});
    RunSeconds(0.5);
    EXPECT_EQ(switcher->currentWeapon, 3) << "equipped " << c.equipped;
    EXPECT_EQ(secondaryImage->sprite(), SpriteOf(7)) << "equipped " << c.equipped;
  }
}

TEST_F(LoadoutTest, InventoryEntriesFollowTheCatalogueAndPutTheirSlotInHand) {
  Equip(3);
  StartCombat({0, 10, 5, 1});
  RunSeconds(0.1);
  ASSERT_EQ(inventory->weapons.size(), 6u) << "slots 2 to 7; the grenade pack has no entry";
  for (int slot = 2; slot <= 7; ++slot) {
    ASSERT_NE(Entry(slot), nullptr);
    EXPECT_EQ(Entry(slot)->gameObject().activeSelf(), slot <= 3) << "slot " << slot;
    EXPECT_EQ(Entry(slot)->weaponName->text(), "GUN" + std::to_string(slot));
    EXPECT_EQ(Entry(slot)->weaponSprite->sprite(), SpriteOf(slot));
  }

  struct Case {
    int slot;
    Image* button;
  };
  // Slot 2 goes first because slot 3 is in hand at the start. By the second round slot 2 is held,
  // so choosing slot 3 is a real change too.
  for (const Case c : {Case{2, backupImage}, Case{3, secondaryImage}}) {
    // A press closes the panel and clears the toggle, so both are switched on again for each
    // round; otherwise the last two checks would prove nothing.
    inventoryPanel->SetActive(true);
    inventoryToggle->SetIsOn(true);
    Button* press = Entry(c.slot)->GetComponent<Button>();
    ASSERT_TRUE(press->Press()) << "slot " << c.slot;
    RunSeconds(0.5);
    EXPECT_EQ(switcher->currentWeapon, c.slot);
    EXPECT_EQ(primaryImage->sprite(), SpriteOf(c.slot));
    EXPECT_NE(c.button->sprite(), SpriteOf(c.slot)) << "the pressed button took the old hand";
    EXPECT_FALSE(inventoryPanel->activeSelf());
    EXPECT_FALSE(inventoryToggle->isOn());
  }
}

TEST_F(LoadoutTest, AButtonWhosePictureTheTableLacksChangesNothing) {
  Equip(5);
  StartCombat({0, 10, 5, 1});
  RunSeconds(0.5);
  Sprite stranger("NotAWeapon");
  secondaryImage->SetSprite(&stranger);
  EXPECT_EQ(selection->weaponSelectionUI.GetWeaponIndexFromSprite(&stranger), -1);
  // The press itself succeeds; it is the lookup of the picture, giving -1, that stops the switch.
  ASSERT_TRUE(secondaryButton->Press());
  RunSeconds(0.5);
  EXPECT_EQ(switcher->currentWeapon, 3);
  EXPECT_EQ(primaryImage->sprite(), SpriteOf(3));
  EXPECT_EQ(secondaryImage->sprite(), &stranger);
  EXPECT_TRUE(log().Contains(LogType::Warning, "slot -1"));

  selection->SetSecondaryWeapon(40);  // a slot without a picture
  EXPECT_EQ(secondaryImage->sprite(), &stranger);
  // The stored slot is still the equipped 5: neither the foreign picture nor the refused call
  // touched it.
  EXPECT_EQ(selection->secondaryWeaponIndex, 5);
}

TEST_F(LoadoutTest, TheEquippedWeaponTakesItsUpgradesRoundedAwayFromZero) {
  struct Case {
    float damage, force;
    int expectedDamage, expectedForce;
  };
  // The halves tell the rounding rules apart: rounding to even would turn 12.5 into 12, 2.5 into 2
  // and 0.5 into 0.
  const Case cases[] = {{12.5f, 7.4f, 13, 7}, {2.5f, 0.5f, 3, 1}, {30.2f, 9.6f, 30, 10}};
  for (const Case& c : cases) {
    std::shared_ptr<Weapon> gun = CatalogueWeapon(5);
    gun->weaponUpgradeSettings->damage = c.damage;
    gun->weaponUpgradeSettings->force = c.force;
    gun->weaponUpgradeSettings->range = 123.0f;
    gun->weaponUpgradeSettings->fireRate = 4.0f;  // shots per second
    gun->weaponUpgradeSettings->ammo = 999.0f;
    Equip(5);
    StartCombat({0, 10, 5, 1});
    // Read before the upgrades are applied, so that an ammo value of 999 taken over by the gun
    // would show.
    const int ammo = guns[5]->ammo;
    GameObject::Create("Upgrades").AddComponent<SetGunUpgrades>();
    RunSeconds(0.05);
    EXPECT_EQ(guns[5]->damage, c.expectedDamage) << c.damage;
    EXPECT_EQ(guns[5]->force, c.expectedForce) << c.force;
    EXPECT_FLOAT_EQ(guns[5]->range, 123.0f);
    // Four shots per second become 1 / 4 = 0.25 seconds between shots.
    EXPECT_FLOAT_EQ(guns[5]->secondsBetweenShots, 0.25f);
    EXPECT_EQ(guns[5]->ammo, ammo) << "the ammo value is not applied";
    EXPECT_EQ(guns[3]->damage, 20) << "slot 3 keeps the kit's values";
  }
  EXPECT_TRUE(log().Contains("WeaponToUpgrade: Gun5"));
}

TEST_F(LoadoutTest, AnEquippedGrenadePackChangesNoWeapon) {
  game->equippedWeapon = CatalogueWeapon(8);
  // Without this check, a catalogue change at slot 8 could leave the test passing for the wrong
  // reason.
  ASSERT_TRUE(game->equippedWeapon->isGrenade);
  game->equippedWeapon->weaponUpgradeSettings->damage = 77.0f;
  StartCombat({0, 10, 5, 1});
  GameObject::Create("Upgrades").AddComponent<SetGunUpgrades>();
  RunSeconds(0.05);
  for (WeaponBehavior* g : guns) {
    // The list is indexed by slot and has null where a slot holds no gun. The 77 set above would
    // stand out against the kit's 20.
    if (g != nullptr) {
      EXPECT_EQ(g->damage, 20);
    }
  }
}

}  // namespace
}  // namespace fieldops::testing

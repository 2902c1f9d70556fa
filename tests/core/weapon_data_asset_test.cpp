/*
 * Checks a weapon list's reset, its upgrade test and how a saved list is loaded. Reset works by
 * position in the list: it renumbers and locks weapons and sets prices, but leaves combat values
 * alone. Loading swaps in the saved list as a whole once it has decoded, and a failed decode
 * leaves the current list in place. Each test builds its own catalogue, so no state is shared.
 */
#include "core/weapon_data_asset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/codec/codec_error.h"
#include "core/codec/save_record_codec.h"
#include "core_test_support.h"

namespace fieldops {
namespace {

using testing::MakeWeapon;

TEST(WeaponDataAssetTest, ResetNumbersSlotsLocksAllButTheFirstAndResetsPrices) {
  WeaponDataAsset catalogue;
  for (int k = 0; k < 5; ++k) catalogue.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(40 + k, k == 3)));
  // Moves the fields away from what a reset would give, so the checks below can tell a value that
  // was reset from one that was left alone.
  for (auto& weapon : catalogue.weapons) {
    weapon->locked = false;
    weapon->weaponUpgradeSettings->price = 123;
    weapon->weaponUpgradeSettings->damage = 42.0f;
    weapon->weaponUpgradeSettings->damageRemainingUpgrades = 1;
  }
  catalogue.ClearData();

  struct Expected {
    int slot;
    bool locked;
    int price;
  };
  // The slot is the position plus 2 and the price is 1000 times the position, so position 3 gets
  // slot 5 and price 3000. Position 0 stays unlocked and keeps the 123 set above, because its
  // price is not touched.
  const Expected expected[] = {{2, false, 123}, {3, true, 1000}, {4, true, 2000}, {5, true, 3000}, {6, true, 4000}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("position " + std::to_string(k));
    const Weapon& weapon = *catalogue.weapons[k];
    EXPECT_EQ(weapon.weaponID, expected[k].slot);
    EXPECT_EQ(weapon.locked, expected[k].locked);
    EXPECT_EQ(weapon.weaponUpgradeSettings->price, expected[k].price);
    // Combat values, steps and upgrade prices are not reset.
    EXPECT_EQ(weapon.weaponUpgradeSettings->damage, 42.0f);
    EXPECT_EQ(weapon.weaponUpgradeSettings->damageRemainingUpgrades, 1);
    EXPECT_EQ(weapon.weaponUpgradeSettings->upgradePrice, 500);
  }
}

TEST(WeaponDataAssetTest, ResetOfAWeaponWithoutUpgradeSettingsLocksItOnly) {
  WeaponDataAsset catalogue;
  catalogue.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(0, false)));
  catalogue.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(1, false)));
  // Upgrade settings are optional, so the reset must number and lock this weapon without reaching
  // for a price, and must not create settings to hold one.
  catalogue.weapons[1]->weaponUpgradeSettings.reset();
  catalogue.weapons[1]->locked = false;
  catalogue.ClearData();
  EXPECT_EQ(catalogue.weapons[1]->weaponID, 3);
  EXPECT_TRUE(catalogue.weapons[1]->locked);
  EXPECT_FALSE(catalogue.weapons[1]->weaponUpgradeSettings.has_value());
}

TEST(WeaponDataAssetTest, FullyUpgradedOnlyWhenNoValueHasAStepLeft) {
  struct Case {
    int damage, force, range, fireRate;
    bool upgraded;
  };
  // A negative count is treated like zero, with no step left. The four false cases each leave a
  // single step in a different value, so skipping any one of the counts in the check would fail a
  // case.
  const Case cases[] = {{0, 0, 0, 0, true},  {-1, 0, -3, 0, true}, {1, 0, 0, 0, false},
                        {0, 1, 0, 0, false}, {0, 0, 1, 0, false},  {0, 0, 0, 1, false}};
  for (const Case& c : cases) {
    WeaponUpgradeSettings settings;
    settings.damageRemainingUpgrades = c.damage;
    settings.forceRemainingUpgrades = c.force;
    settings.rangeRemainingUpgrades = c.range;
    settings.fireRateRemainingUpgrades = c.fireRate;
    EXPECT_EQ(settings.GetIfUpgraded(), c.upgraded)
        << c.damage << " " << c.force << " " << c.range << " " << c.fireRate;
  }
}

TEST(WeaponDataAssetTest, SavedListReplacesTheAuthoredOneWhole) {
  WeaponDataAsset saved;
  for (int k = 0; k < 2; ++k) saved.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(k, false)));
  saved.weapons[1]->locked = false;
  saved.weapons[1]->weaponUpgradeSettings.reset();  // loads without them
  std::vector<std::uint8_t> bytes;
  saved.SerializeSave(bytes);

  WeaponDataAsset catalogue;
  // Four authored weapons built from other numbers than the two saved ones, so both a merge and a
  // leftover entry would show. Level sections behave differently: there, authored entries past the
  // end of the saved list are kept.
  for (int k = 0; k < 4; ++k) catalogue.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(10 + k, false)));
  catalogue.DeserializeSave(bytes);
  ASSERT_EQ(catalogue.weapons.size(), 2u);  // the newer authored weapons are not added
  EXPECT_EQ(*catalogue.weapons[0], *saved.weapons[0]);
  EXPECT_EQ(*catalogue.weapons[1], *saved.weapons[1]);
}

TEST(WeaponDataAssetTest, UndecodableDataKeepsTheAuthoredList) {
  WeaponDataAsset catalogue;
  catalogue.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(0, false)));
  // Copies the pointers, not the weapons, so the last comparison demands the same weapon objects
  // in the same order.
  const auto authored = catalogue.weapons;
  std::vector<std::uint8_t> levelList;
  // The list holds no records, so the refusal cannot come from a bad element: the kind of list
  // itself has to be recognised as wrong. Accepting it as an empty weapon list would wipe the
  // catalogue.
  SaveRecordCodec::Serialize(levelList, std::vector<LevelDetails>{});
  EXPECT_THROW(catalogue.DeserializeSave(levelList), CodecError);
  EXPECT_EQ(catalogue.weapons, authored);
}

}  // namespace
}  // namespace fieldops

/*
 * Drives the weapon selection screen and the garage model's rotation. For the screen, a test edits
 * the profile and the catalogue, calls Build to create the widgets and run the starting frame,
 * then sends button types to the controller and compares coins, stats, the equipped weapon and
 * which widgets are active. Upgrades handle damage, force, range and fire rate in that order, each
 * at its own price, and many expected numbers follow from that order. The garage tests instead
 * feed drag events and pointer movement and follow the rotation angles.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/event_trigger.h"
#include "engine/math/math.h"
#include "frontend/garage_rotation_script.h"
#include "frontend/weapon_selection_manager.h"
#include "frontend_test_support.h"

namespace fieldops::test {
namespace {

/// The weapon selection screen: its root with every widget below it, one model per catalogue
/// entry, and the controller on its own object.
class WeaponSelectionTest : public GameFixture {
 protected:
  // Catalogue and profile changes that should be visible on opening go before this call, because
  // its last line runs the frame in which the controller starts. A weapon passed as authored
  // replaces the controller's own; leaving it null keeps the default.
  void Build(bool enableTesting = false, std::shared_ptr<Weapon> authored = nullptr) {
    GameObject& root = GameObject::Create("WeaponSelection");
    Transform* parent = &root.transform();
    auto text = [parent](const char* name) { return &GameObject::Create(name, parent).AddComponent<Text>(); };
    auto object = [parent](const char* name) { return &GameObject::Create(name, parent); };
    auto button = [parent](const char* name) { return &GameObject::Create(name, parent).AddComponent<Button>(); };
    auto image = [parent](const char* name) { return &GameObject::Create(name, parent).AddComponent<Image>(); };

    // The controller is not below the root, so it stays active when a test hides the screen.
    selection = &GameObject::Create("WeaponSelectionManager").AddComponent<WeaponSelectionManager>();
    selection->enableTesting = enableTesting;
    if (authored) selection->weapon = std::move(authored);
    WeaponSelectionUIMM& w = selection->weaponSelectionUI;
    w.weaponNameText = text("Name");
    w.weaponDetailsText = text("Details");
    w.weaponDamageText = text("Damage");
    w.weaponForceText = text("Force");
    w.weaponRangeText = text("Range");
    w.weaponFireRateText = text("FireRate");
    w.weaponPriceText = text("Price");
    w.addGrenadesText = text("Grenades");
    w.weaponLockedImage = object("Locked");
    w.weaponEquippedImage = object("Equipped");
    w.statsPanel = object("Stats");
    w.weaponselectionUI = &root;
    GameObject& models = GameObject::Create("Models");
    w.weaponsParent = &models;
    // Models are matched to catalogue entries by index, so there have to be six, and the active
    // one has to be entry 0, where browsing starts.
    for (int k = 0; k < 6; ++k) {
      GameObject& model = GameObject::Create("Model" + std::to_string(k), &models.transform());
      model.SetActive(k == 0);
      w.weapons.emplace_back(&model);
    }
    w.weaponLeftButton = button("Left");
    w.weaponRightButton = button("Right");
    w.upgradeWeaponButton = button("Upgrade");
    w.unlockByCoinsButton = button("Unlock");
    w.addGrenadesButton = button("AddGrenades");
    w.playButton = button("Play");
    w.damageFillImage = image("DamageBar");
    w.forceFillImage = image("ForceBar");
    w.rangeFillImage = image("RangeBar");
    w.fireRateFillImage = image("FireRateBar");
    w.damageMaxFillBasedOnCoins = image("DamagePreview");
    w.forceMaxFillBasedOnCoins = image("ForcePreview");
    w.rangeMaxFillBasedOnCoins = image("RangePreview");
    w.fireRateMaxFillBasedOnCoins = image("FireRatePreview");
    ui = &w;
    engine.Step(kFrame);
  }

  // Goes straight to the controller, so an action can be tried even while its button is hidden.
  // Tests that care about the wiring use Press on the widget instead.
  void Click(WeaponSelectionMMButtonType type) { selection->ButtonClicked(type); }
  /// Browses right until catalogue entry `index` shows.
  void ShowEntry(int index) {
    while (selection->currentWeaponIndex != index) Click(WeaponSelectionMMButtonType::RIGHT);
  }
  // Returns the catalogue's own stats by reference, so a test can change them before Build.
  WeaponUpgradeSettings& Stats(int k) { return *WeaponAt(k).weaponUpgradeSettings; }
  // Reads the object's own flag, not whether its parents are active, so the answer stays
  // meaningful while the whole screen is hidden.
  static bool Shown(const Ref<Button>& b) { return b->gameObject().activeSelf(); }
  static bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }

  WeaponSelectionManager* selection = nullptr;
  WeaponSelectionUIMM* ui = nullptr;
};

TEST_F(WeaponSelectionTest, FivePressesMoveAStatInEqualStepsToItsMaximum) {
  profile.coins = 100000;
  Build();
  // Damage starts at 20 with a maximum of 100 and five steps, so each press adds (100 - 20) / 5 =
  // 16.
  const float expectedDamage[] = {36.0f, 52.0f, 68.0f, 84.0f, 100.0f};
  const char* expectedText[] = {"36", "52", "68", "84", "100"};
  for (int press = 0; press < 5; ++press) {
    ASSERT_TRUE(Shown(ui->upgradeWeaponButton)) << press;
    EXPECT_FALSE(Shown(ui->playButton)) << press;
    ASSERT_TRUE(ui->upgradeWeaponButton->Press());
    EXPECT_EQ(Stats(0).damage, expectedDamage[press]);
    EXPECT_EQ(ui->weaponDamageText->text(), expectedText[press]);
    EXPECT_EQ(Stats(0).damageRemainingUpgrades, 4 - press);
    // A press handles four stats at 500 each, so it costs 2000; the five presses take 10000 in
    // all.
    EXPECT_EQ(profile.coins, 100000 - 4 * 500 * (press + 1)) << "one price per stat handled";
  }
  EXPECT_EQ(Stats(0).force, 50.0f);
  EXPECT_EQ(Stats(0).range, 90.0f);
  // Compared exactly on purpose: the step of 1.6 has no exact float form, yet the last upgrade has
  // to land on the maximum itself.
  EXPECT_EQ(Stats(0).fireRate, 12.0f);
  EXPECT_TRUE(Stats(0).GetIfUpgraded());
  EXPECT_FALSE(Shown(ui->upgradeWeaponButton));
  EXPECT_TRUE(Shown(ui->playButton));
  EXPECT_EQ(ui->damageFillImage->fillAmount(), 1.0f);
}

// With 500 per stat, 1250 coins pay for damage and force, and the 250 left over cannot pay for
// range, so range and fire rate stay as they were.
TEST_F(WeaponSelectionTest, CoinsForTwoAndAHalfPricesUpgradeDamageAndForceOnly) {
  profile.coins = 1250;
  Build();
  // The preview shows what the press will do: the first two bars grow by one step.
  EXPECT_FLOAT_EQ(ui->damageFillImage->fillAmount(), 0.2f);
  // The preview bar is the current fill plus one step: 0.2 + 16 / 100 = 0.36 for damage, and 10 /
  // 50 + 8 / 50 gives the same for force.
  EXPECT_FLOAT_EQ(ui->damageMaxFillBasedOnCoins->fillAmount(), 0.2f + 16.0f / 100.0f);
  EXPECT_FLOAT_EQ(ui->forceMaxFillBasedOnCoins->fillAmount(), 0.2f + 8.0f / 50.0f);
  EXPECT_FLOAT_EQ(ui->rangeMaxFillBasedOnCoins->fillAmount(), ui->rangeFillImage->fillAmount());
  EXPECT_FLOAT_EQ(ui->fireRateMaxFillBasedOnCoins->fillAmount(), ui->fireRateFillImage->fillAmount());

  Click(WeaponSelectionMMButtonType::UPGRADEWEAPON);
  EXPECT_EQ(profile.coins, 250);
  EXPECT_EQ(Stats(0).damage, 36.0f);
  EXPECT_EQ(Stats(0).force, 18.0f);
  EXPECT_EQ(Stats(0).range, 30.0f);
  EXPECT_EQ(Stats(0).fireRate, 4.0f);
  EXPECT_EQ(Stats(0).rangeRemainingUpgrades, 5);
  // Now no price is affordable: the play button is offered.
  EXPECT_FALSE(Shown(ui->upgradeWeaponButton));
  EXPECT_TRUE(Shown(ui->playButton));
}

// Zero steps left still counts as a stat to handle. All four prices are taken, 4 * 500 = 2000,
// though only force, range and fire rate rise. A negative count behaves differently, as the test
// with -1 shows.
TEST_F(WeaponSelectionTest, AStatWithoutStepsLeftIsChargedButNotRaised) {
  Stats(0).damageRemainingUpgrades = 0;
  profile.coins = 2000;
  Build();
  Click(WeaponSelectionMMButtonType::UPGRADEWEAPON);
  EXPECT_EQ(profile.coins, 0);
  EXPECT_EQ(Stats(0).damage, 20.0f);
  EXPECT_EQ(Stats(0).force, 18.0f);
  EXPECT_EQ(Stats(0).range, 42.0f);
  EXPECT_EQ(Stats(0).fireRate, 5.6f);
  EXPECT_EQ(ui->weaponFireRateText->text(), "5.6 shots/s");
}

// 10 / 3 = 3.333... is shown as 3.3.
TEST_F(WeaponSelectionTest, TheFireRateShowsToATenthWithItsUnit) {
  Stats(0).fireRate = 10.0f / 3.0f;
  Build();
  EXPECT_EQ(ui->weaponFireRateText->text(), "3.3 shots/s");
}

TEST_F(WeaponSelectionTest, AStatOutOfTheUpgradesIsNeitherChargedNorPreviewed) {
  // A negative count takes the stat out of the sequence altogether: it costs nothing, and its
  // coins go to the next stat in line.
  Stats(0).forceRemainingUpgrades = -1;
  profile.coins = 1000;
  Build();
  // Two prices: damage, then range (force is skipped); fire rate is not reached.
  EXPECT_FLOAT_EQ(ui->forceMaxFillBasedOnCoins->fillAmount(), ui->forceFillImage->fillAmount());
  // Range stands at 30 of 90 and one step adds (90 - 30) / 5 = 12.
  EXPECT_FLOAT_EQ(ui->rangeMaxFillBasedOnCoins->fillAmount(), 30.0f / 90.0f + 12.0f / 90.0f);
  EXPECT_FLOAT_EQ(ui->fireRateMaxFillBasedOnCoins->fillAmount(), ui->fireRateFillImage->fillAmount());
  Click(WeaponSelectionMMButtonType::UPGRADEWEAPON);
  EXPECT_EQ(profile.coins, 0);
  EXPECT_EQ(Stats(0).force, 10.0f);
  EXPECT_EQ(Stats(0).range, 42.0f);
  EXPECT_EQ(Stats(0).fireRate, 4.0f);
}

struct UnlockCase {
  int coins;
  bool unlocks;
  int coinsAfter;
};

class UnlockByCoins : public WeaponSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

// The price is 1000, and having exactly that much is not enough: 1000 coins unlock nothing and
// stay untouched, while 1001 unlock the weapon and leave 1.
TEST_P(UnlockByCoins, TakesStrictlyMoreThanThePrice) {
  Build();
  ShowEntry(1);
  ASSERT_TRUE(WeaponAt(1).locked);
  EXPECT_EQ(manager->equippedWeapon, weaponData.weapons[0]) << "a locked weapon is not carried";
  EXPECT_TRUE(Shown(ui->unlockByCoinsButton));
  EXPECT_TRUE(Shown(ui->weaponLockedImage));
  EXPECT_EQ(ui->weaponPriceText->text(), "1000");

  // Coins are set after the screen was drawn, so the click has to look at the profile's current
  // amount rather than one remembered from the start.
  profile.coins = GetParam().coins;
  Click(WeaponSelectionMMButtonType::UNLOCKBYCOINS);
  EXPECT_EQ(!WeaponAt(1).locked, GetParam().unlocks);
  EXPECT_EQ(profile.coins, GetParam().coinsAfter);
  // Unlocking also equips the weapon being shown; when it is refused, the weapon equipped before
  // stays.
  EXPECT_EQ(manager->equippedWeapon, weaponData.weapons[GetParam().unlocks ? 1 : 0]);
  EXPECT_EQ(Shown(ui->weaponEquippedImage), GetParam().unlocks);
  EXPECT_EQ(Shown(ui->unlockByCoinsButton), !GetParam().unlocks);
}

INSTANTIATE_TEST_SUITE_P(Coins, UnlockByCoins,
                         ::testing::Values(UnlockCase{999, false, 999}, UnlockCase{1000, false, 1000},
                                           UnlockCase{1001, true, 1}));

// Locking does not block upgrades. The 600 coins pay for the damage step only, 20 to 36, and leave
// 100.
TEST_F(WeaponSelectionTest, ALockedWeaponCanBeUpgradedAndKeepsItsPrice) {
  profile.coins = 600;
  Build();
  ShowEntry(2);
  Click(WeaponSelectionMMButtonType::UPGRADEWEAPON);
  EXPECT_TRUE(WeaponAt(2).locked);
  EXPECT_EQ(Stats(2).damage, 36.0f);
  EXPECT_EQ(Stats(2).price, 2000);
  EXPECT_EQ(profile.coins, 100);
}

// The pack costs 3000, and unlike a weapon unlock it can be bought with exactly its price. The
// profile starts with 10 grenades, so one pack makes 20.
TEST_F(WeaponSelectionTest, TheGrenadePriceBuysTenGrenades) {
  profile.coins = 3000;
  Stats(3).price = 1234;  // the locked weapon browsed past on the way, its price showing
  Build();
  ShowEntry(4);
  EXPECT_FALSE(Shown(ui->statsPanel));
  EXPECT_FALSE(Shown(ui->upgradeWeaponButton));
  EXPECT_FALSE(Shown(ui->unlockByCoinsButton));
  EXPECT_TRUE(Shown(ui->addGrenadesButton));
  EXPECT_EQ(ui->addGrenadesText->text(), "10");
  EXPECT_EQ(manager->equippedWeapon, weaponData.weapons[0]) << "the grenade pack is never carried";
  // Reached from a locked weapon whose price was showing: the pack shows its own.
  EXPECT_TRUE(Shown(ui->weaponPriceText->gameObject()));
  EXPECT_EQ(ui->weaponPriceText->text(), std::to_string(Stats(4).price));

  ASSERT_TRUE(ui->addGrenadesButton->Press());
  EXPECT_EQ(profile.grenades, 20);
  EXPECT_EQ(profile.coins, 0);
  EXPECT_EQ(ui->addGrenadesText->text(), "20");
  EXPECT_FALSE(Shown(ui->addGrenadesButton));
  EXPECT_TRUE(Shown(ui->playButton));

  Click(WeaponSelectionMMButtonType::ADDGRENADES);  // without the coins
  EXPECT_EQ(profile.grenades, 20);
}

// Saturating at the cap would take a whole pack's price for the few grenades that still fit.
TEST_F(WeaponSelectionTest, APackThatDoesNotFitUnderTheCapIsRefusedBeforeItIsPaidFor) {
  struct Case {
    int grenades;
    bool bought;
  };
  constexpr int kMost = std::numeric_limits<int>::max();
  Build();
  // A pack adds 10, so a count of kMost - 10 ends exactly at the limit and is sold. From kMost - 9
  // the sum would pass the limit by one, so that sale is refused whole, with neither coins nor
  // grenades changed.
  for (const Case c : {Case{kMost - 10, true}, Case{kMost - 9, false}, Case{kMost, false}}) {
    SCOPED_TRACE(c.grenades);
    profile.coins = 6000;
    profile.grenades = c.grenades;
    // Browses only in the first round; later rounds are already on entry 4, and the click works
    // from the profile values just set.
    ShowEntry(4);
    Click(WeaponSelectionMMButtonType::ADDGRENADES);
    EXPECT_EQ(profile.coins, c.bought ? 3000 : 6000);
    EXPECT_EQ(profile.grenades, c.bought ? kMost : c.grenades);
    // Checked before the second click, since that one is refused in every case and could add a
    // warning of its own.
    EXPECT_EQ(log.Contains(LogType::Warning, "no coins taken"), !c.bought);
    Click(WeaponSelectionMMButtonType::ADDGRENADES);
    EXPECT_EQ(profile.coins, c.bought ? 3000 : 6000) << "a full count takes no coins";
    // Messages have to go before the next round, or an earlier warning would be mistaken for a new
    // one.
    log.Clear();
  }
}

TEST_F(WeaponSelectionTest, BrowsingWrapsAroundAndSwapsTheModels) {
  Build();
  struct Step {
    WeaponSelectionMMButtonType button;
    int index;
  };
  // Starting at 0, left wraps to the last entry, 5; right wraps back to 0 and then moves on to 1.
  // The previous index therefore reads 0, 5, 0.
  const Step steps[] = {{WeaponSelectionMMButtonType::LEFT, 5},
                        {WeaponSelectionMMButtonType::RIGHT, 0},
                        {WeaponSelectionMMButtonType::RIGHT, 1}};
  int previous = 0;
  for (const Step& step : steps) {
    Click(step.button);
    EXPECT_EQ(selection->currentWeaponIndex, step.index);
    EXPECT_EQ(selection->previousWeaponIndex, previous);
    EXPECT_EQ(selection->weapon, weaponData.weapons[static_cast<std::size_t>(step.index)]);
    // Goes through all six models, so one left active by an earlier step is caught as well.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ui->weapons[k]->activeSelf(), k == step.index) << k;
    EXPECT_EQ(ui->weaponNameText->text(), *WeaponAt(step.index).weaponName);
    previous = step.index;
  }
}

TEST_F(WeaponSelectionTest, TestingModeOpensOnTheAuthoredWeaponUntilTheFirstBrowse) {
  // This weapon is not in the catalogue, so it can only be shown by way of the controller's weapon
  // field. Browsing works from the index, which is still 0, and so moves to catalogue entry 1.
  auto authored = MakeWeapon(9, false);
  authored->locked = false;
  authored->weaponName = "AUTHORED";
  // Passes a copy of the shared pointer, which leaves this one valid for the comparison below.
  Build(true, authored);
  EXPECT_EQ(ui->weaponNameText->text(), "AUTHORED");
  EXPECT_EQ(manager->equippedWeapon, authored);
  Click(WeaponSelectionMMButtonType::RIGHT);
  EXPECT_EQ(ui->weaponNameText->text(), "GUN 1");
}

TEST_F(WeaponSelectionTest, UnlockingEveryWeaponRedrawsTheShownOne) {
  Build();
  ShowEntry(3);
  ASSERT_TRUE(Shown(ui->weaponLockedImage));
  // Called on the catalogue, not the screen, and no frame runs afterwards: the redraw and the
  // equipping have to happen within this call.
  weaponData.UnlockAllWeapons();
  EXPECT_FALSE(Shown(ui->weaponLockedImage));
  EXPECT_TRUE(Shown(ui->weaponEquippedImage));
  EXPECT_EQ(manager->equippedWeapon, weaponData.weapons[3]);
}

TEST_F(WeaponSelectionTest, TheUpgradeButtonIsOfferedOnlyWhileTheScreenShows) {
  profile.coins = 5000;
  Build();
  ASSERT_TRUE(Shown(ui->upgradeWeaponButton));
  // The buttons are then put by hand into the opposite of what 5000 coins would give. If
  // RefreshView touched them while the root is hidden, both checks below would fail.
  ui->weaponselectionUI->SetActive(false);
  ui->upgradeWeaponButton->gameObject().SetActive(false);
  ui->playButton->gameObject().SetActive(true);
  selection->RefreshView();
  EXPECT_FALSE(Shown(ui->upgradeWeaponButton)) << "the buttons keep their state";
  EXPECT_TRUE(Shown(ui->playButton));
}

class GarageRotationTest : public GameFixture {
 protected:
  GarageRotationTest() {
    GameObject& model = GameObject::Create("Model");
    trigger = &model.AddComponent<EventTrigger>();
    garage = &model.AddComponent<GarageRotationScript>();
    garage->eventTrigger = trigger;
    // Registers the drag handlers on the trigger, which is why eventTrigger is assigned first.
    garage->HandleDragEvent();
  }
  GarageRotationScript* garage = nullptr;
  EventTrigger* trigger = nullptr;
};

TEST_F(GarageRotationTest, TurnsOnItsOwnUntilDragged) {
  // 60 frames of 0.05 s make 3 s, and at 10 degrees a second that is 30 degrees. The field x holds
  // the turn about the vertical axis, so it shows up in the y Euler angle.
  engine.RunFrames(60, 0.05);
  EXPECT_NEAR(garage->x, 10.0f * 3.0f, 1e-3);
  EXPECT_NEAR(garage->transform().rotation().eulerAngles().y, 30.0f, 1e-2);
  ASSERT_EQ(trigger->triggers.size(), 2u);
  EXPECT_EQ(trigger->triggers[0].eventID, EventTriggerType::Drag);
  EXPECT_EQ(trigger->triggers[1].eventID, EventTriggerType::EndDrag);

  // A drag without any press on the screen yet still turns it on its own.
  trigger->Send(EventTriggerType::Drag, PointerEventData{});
  EXPECT_TRUE(garage->isDrag);
  TouchInput::MovePointer(2.0f, 0.0f);
  engine.Step(0.05);
  // The pointer's movement is ignored and the model's own turn goes on: 30 + 10 * 0.05 = 30.5.
  EXPECT_NEAR(garage->x, 30.5f, 1e-3);

  TouchInput::TapMouseButton(0);
  engine.Step(0.05);  // the press lands; the drag follows the pointer from here
  // Taken after the frame of the press, so whatever that frame added does not enter the
  // comparison.
  const float before = garage->x;
  TouchInput::MovePointer(2.0f, 1.0f);
  engine.Step(0.05);
  // While dragging, the change is minus pointer movement times 5 times frame time: -0.5 for x and
  // -0.25 for y, with none of the model's own turn added.
  EXPECT_NEAR(garage->x, before - 2.0f * 5.0f * 0.05f, 1e-4);
  EXPECT_NEAR(garage->y, -1.0f * 5.0f * 0.05f, 1e-4);

  trigger->Send(EventTriggerType::EndDrag, PointerEventData{});
  EXPECT_FALSE(garage->isDrag);
  const float released = garage->x;
  engine.Step(0.05);
  EXPECT_NEAR(garage->x, released + 0.5f, 1e-4);
}

}  // namespace
}  // namespace fieldops::test

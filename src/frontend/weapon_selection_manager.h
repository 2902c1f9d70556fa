#pragma once
// WeaponSelectionManager: the weapon selection screen of the main menu. It shows the weapon
// catalogue one entry at a time; the player browses left and right, unlocks the shown weapon
// with coins, upgrades its four stats with coins and buys grenades (the catalogue's grenade
// pack). Showing an unlocked gun makes it the weapon carried into the next mission (see
// WeaponSelectionUIMM::SetWeapon).
//
// Changes are made in place on the catalogue's records and reach the save file when the game
// manager saves.

#include <memory>

#include "core/codec/save_records.h"
#include "core/core_views.h"
#include "engine/objects/component.h"
#include "frontend/weapon_selection_ui_mm.h"

namespace fieldops {

/// The screen's buttons.
enum class WeaponSelectionMMButtonType {
  LEFT = 0,
  RIGHT = 1,
  UPGRADEWEAPON = 3,
  UNLOCKBYCOINS = 4,
  ADDGRENADES = 5,
};

/// One upgrade step of one stat with `remaining` steps left, as a press takes it and the preview
/// shows it. A stat with a count below 0 is out of the upgrades: not charged, not raised. One with
/// no steps left (0) is charged but not raised; otherwise the value moves by
/// (maximum - value) / remaining, so the last step reaches the maximum exactly.
struct UpgradeStep {
  bool charged = false;
  float raise = 0.0f;
};
UpgradeStep UpgradeStepOf(float value, float maximum, int remaining);

class WeaponSelectionManager final : public Component, public IWeaponSelectionView {
 public:
  /// Grenades in one pack.
  static constexpr int kGrenadesPerPack = 10;

  /// Authored: the screen opens on the authored `weapon` instead of a catalogue entry.
  bool enableTesting = true;
  /// The weapon on display, on which every button acts.
  std::shared_ptr<Weapon> weapon = std::make_shared<Weapon>();
  WeaponSelectionUIMM weaponSelectionUI;
  /// The displayed catalogue entry, and the one shown before the last browse step.
  int currentWeaponIndex = 0;
  int previousWeaponIndex = 0;
  /// Not read.
  int coins = 0;

  /// Shows the first weapon and wires the buttons; runs on the first frame.
  void InitWeaponSelection();
  /// The single entry of the screen's buttons.
  void ButtonClicked(WeaponSelectionMMButtonType buttonName);
  /// Shows the current weapon again (after the catalogue unlocked every weapon).
  void RefreshView() override;

  WeaponSelectionManager() = default;
  WeaponSelectionManager(const WeaponSelectionManager& other) = default;

 protected:
  void Start() override;

 private:
  void ShowCurrentWeapon();
  void Browse(int step);
  void Upgrade();
  void UnlockByCoins();
  void AddGrenades();
  void WireButton(const Ref<Button>& button, WeaponSelectionMMButtonType type);
};

}  // namespace fieldops

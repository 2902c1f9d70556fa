#pragma once
// SetGunUpgrades: gives the weapon equipped in the menus its bought upgrades when the mission
// starts (its first frame): the kit's weapon in that slot takes the catalogue's damage and force,
// each rounded to the nearest whole number with halves going away from zero, and its range and
// fire rate. Nothing else changes: slot 3, the backup weapon and picked-up guns keep the kit's
// authored values, and an equipped grenade pack changes nothing at all.

#include "engine/component.h"
#include "engine/object.h"

namespace fieldops {

class PlayerWeapons;
class WeaponBehavior;

class SetGunUpgrades : public Component {
 public:
  /// Found in the scene on the first frame.
  Ref<PlayerWeapons> playerWeaponComponent;
  /// The kit's weapon in the equipped weapon's slot.
  Ref<WeaponBehavior> currentWeaponBehaviour;

  SetGunUpgrades() = default;
  SetGunUpgrades(const SetGunUpgrades&) = default;

 protected:
  void Start() override;
};

}  // namespace fieldops

#pragma once
// SetGunUpgrades: gives the weapon equipped in the menus its bought upgrades when the mission
// starts (its first frame): the kit's weapon in that slot takes the catalogue's combat values
// (ApplyCatalogueValues). Nothing else changes: slot 3, the backup weapon and picked-up guns keep
// the kit's authored values, and an equipped grenade pack changes nothing at all.

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerWeapons;
class WeaponBehavior;
struct WeaponSettings;
struct WeaponUpgradeSettings;

/// The one place the catalogue's combat values reach the kit: damage and force rounded to the
/// nearest whole number with halves going away from zero, the range as it is, and the fire rate,
/// which the catalogue holds in shots per second (upgrades raise it toward its cap), as the
/// kit's seconds between shots. A rate that is not above 0 leaves the kit's own value.
void ApplyCatalogueValues(const WeaponUpgradeSettings& values, WeaponSettings& kit);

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

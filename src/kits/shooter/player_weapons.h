#pragma once
// PlayerWeapons: the weapon switcher. Weapons are numbered by slot: `weaponOrder[slot]` is the
// object of the weapon in that slot (empty entries are slots without a weapon). Exactly one slot
// is drawn at a time; `currentWeapon` names it from the moment a switch to it begins, so whoever
// asks what the player holds gets the weapon being drawn.
//
// A switch is a timed routine (lower, swap, raise; `switchTime` seconds of game time in all). The
// game starts it on its own component; a second switch while one runs takes over, and the one
// that was overtaken ends without touching anything. While a switch runs nothing fires.
//
// The grenade is an off-hand weapon: the grenade input throws it without switching slots.

#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"

namespace fieldops {

class InputControl;
class WeaponBehavior;

class PlayerWeapons : public Component {
 public:
  /// Slot drawn at the start when nothing else asked for one.
  int firstWeapon = 0;
  /// Slot in hand (or being drawn).
  int currentWeapon = 0;
  /// Weapon objects by slot.
  std::vector<Ref<GameObject>> weaponOrder;
  /// The off-hand grenade weapon (its ammunition is the grenade count); may be empty.
  Ref<WeaponBehavior> grenadeWeapon;
  /// Seconds of game time a switch takes, half lowering and half raising.
  float switchTime = 0.3f;
  /// Found on the parent chain (the player's object) when empty.
  Ref<InputControl> inputControl;

  bool switching = false;

  /// Switches to `slot`. An off-hand throw or its end (the two flags) switch the same way; they
  /// are kept for callers that mark the grenade's own switches. A slot without a weapon logs a
  /// warning and changes nothing.
  Routine SelectWeapon(int slot, bool isOffhandThrow = false, bool endOffhandThrow = false);
  /// Starts SelectWeapon as a routine of the switcher.
  void StartSelectWeapon(int slot);
  /// Draws `slot` at once, without the routine (set-up and tests).
  void DrawImmediately(int slot);

  bool HasSlot(int slot) const;
  WeaponBehavior* WeaponBehaviorAt(int slot) const;
  WeaponBehavior* CurrentWeaponBehavior() const { return WeaponBehaviorAt(currentWeapon); }
  /// Gives the player the gun of `slot` (a picked-up gun): the slot becomes carried and the gun
  /// brings one magazine of ammunition. False for a slot without a weapon.
  bool GiveWeapon(int slot);
  /// Throws the off-hand grenade when there is one with ammunition. True when thrown.
  bool ThrowGrenade();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowOnly(int slot);
  unsigned switchSerial_ = 0;
  bool drawn_ = false;
};

}  // namespace fieldops

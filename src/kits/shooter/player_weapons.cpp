/*
 * Switches between the weapon objects in the player's slots, showing one at a time. A timed switch
 * runs as a routine, while DrawImmediately() changes the weapon on the spot. Both raise a shared
 * serial number, and a routine that finds a newer serial gives way. Giving ammunition and throwing
 * grenades work directly on the weapon behaviors, and Update throws when the input control reports
 * a grenade press.
 */
#include "kits/shooter/player_weapons.h"

#include <string>

#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops {

namespace {
// Clears the switching flag when a switch ends, also when its routine is stopped early, unless a
// newer switch has taken over.
struct SwitchGuard {
  PlayerWeapons* weapons;
  unsigned serial;
  // A pointer, so the guard sees the serial as it is when the switch ends. If switch 5 is
  // overtaken by switch 6, the end of 5 leaves the flag set for 6.
  const unsigned* latest;
  ~SwitchGuard() {
    if (*latest == serial) weapons->switching = false;
  }
};
}  // namespace

void PlayerWeapons::Awake() {
  if (!inputControl) inputControl = GetComponentInParent<InputControl>(true);
}

void PlayerWeapons::Start() {
  // A weapon drawn or a switch begun before the first frame is kept, not replaced by the starting
  // weapon.
  if (drawn_ || switching) return;
  DrawImmediately(HasSlot(currentWeapon) ? currentWeapon : firstWeapon);
}

bool PlayerWeapons::HasSlot(int slot) const {
  return slot >= 0 && slot < static_cast<int>(weaponOrder.size()) &&
         static_cast<bool>(weaponOrder[static_cast<std::size_t>(slot)]);
}

WeaponBehavior* PlayerWeapons::WeaponBehaviorAt(int slot) const {
  if (!HasSlot(slot)) return nullptr;
  return weaponOrder[static_cast<std::size_t>(slot)]->GetComponent<WeaponBehavior>();
}

void PlayerWeapons::ShowOnly(int slot) {
  for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
    if (GameObject* w = weaponOrder[i].get()) w->SetActive(static_cast<int>(i) == slot);
  }
  drawn_ = true;
}

void PlayerWeapons::DrawImmediately(int slot) {
  if (!HasSlot(slot)) return;
  // Makes a waiting switch routine stale, so it cannot bring up its own weapon later. Its guard
  // will then leave the flag alone, which is why the flag is cleared here.
  ++switchSerial_;
  switching = false;
  currentWeapon = slot;
  ShowOnly(slot);
}

Routine PlayerWeapons::SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow) {
  (void)isOffhandThrow;
  (void)endOffhandThrow;
  if (!HasSlot(slot)) {
    Debug::LogWarning("PlayerWeapons: no weapon in slot " + std::to_string(slot));
    co_return;
  }
  const unsigned serial = ++switchSerial_;
  SwitchGuard guard{this, serial, &switchSerial_};
  switching = true;
  // The slot changes at once but the object shown does not: with a switchTime of 0.6, the old
  // weapon stays visible for 0.3 seconds and the flag clears 0.3 seconds after the new one
  // appears.
  currentWeapon = slot;
  if (WeaponBehavior* w = CurrentWeaponBehavior()) w->haveWeapon = true;
  co_await WaitForSeconds(switchTime * 0.5f);
  // Without this check an overtaken switch would show its weapon over the newer choice.
  if (serial != switchSerial_) co_return;
  ShowOnly(slot);
  co_await WaitForSeconds(switchTime * 0.5f);
}

void PlayerWeapons::StartSelectWeapon(int slot) { StartCoroutine(SelectWeapon(slot)); }

bool PlayerWeapons::GiveWeapon(int slot) {
  WeaponBehavior* w = WeaponBehaviorAt(slot);
  if (w == nullptr) return false;
  w->haveWeapon = true;
  // Each call adds one magazine, even when the weapon is already held: two pickups at 30 per
  // magazine add 60. A negative magazine size adds nothing.
  w->ammo += Mathf::Max(w->bulletsPerMag, 0);
  return true;
}

bool PlayerWeapons::ThrowGrenade() {
  WeaponBehavior* g = grenadeWeapon.get();
  // No throw starts during a weapon switch; the press is dropped, not kept for later.
  if (g == nullptr || switching) return false;
  return g->Fire();
}

void PlayerWeapons::Update() {
  InputControl* input = inputControl.get();
  if (input != nullptr && input->grenadePress) ThrowGrenade();
}

}  // namespace fieldops

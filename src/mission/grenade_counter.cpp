/*
 * Copies the profile's grenade count into the weapon and mirrors the weapon's count on screen. The
 * counter's Start and the weapon's Awake use the same loader, so either may run first with the
 * same result.
 */
#include "mission/grenade_counter.h"

#include <charconv>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "engine/objects/game_object.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops {

namespace {
constexpr const char* kSetReloadCountCall = "SetReloadCount";

// The weapon's own ammo is the fallback: without a profile ammo stays as it was and bulletsLeft is
// set equal to it.
void LoadGrenades(WeaponBehavior& weapon) {
  const int grenades = ProfileGrenades(weapon.ammo);
  weapon.ammo = grenades;
  weapon.bulletsLeft = grenades;
}
}  // namespace

int ProfileGrenades(int fallback) {
  const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  return profile == nullptr ? fallback : profile->grenades;
}

void GrenadeCountText::Start() {
  grenadeText = GetComponent<Text>();
  if (WeaponBehavior* weapon = grenadeWeapon.get()) LoadGrenades(*weapon);
}

void GrenadeCountText::Update() {
  const WeaponBehavior* weapon = grenadeWeapon.get();
  Text* text = grenadeText.get();
  // hasWritten_, not the starting -1, forces the first write, so whatever the first count is, it
  // reaches the text.
  if (weapon == nullptr || text == nullptr) return;
  // Rewritten only when the count changes: the counter costs nothing while no grenade flies.
  if (hasWritten_ && written_ == weapon->ammo) return;
  text->SetNumber(weapon->ammo);
  written_ = weapon->ammo;
  hasWritten_ = true;
}

void UpdateGrenadeAmmo::Awake() {
  if (WeaponBehavior* weapon = GetComponent<WeaponBehavior>()) LoadGrenades(*weapon);
}

void SetM79ReloadCount::OnEnable() {
  // One pending call per activation is enough; drawing the launcher again restarts the second.
  CancelInvoke(kSetReloadCountCall);
  // The value is set a second after activation, not at once, and again on each later activation.
  Invoke(kSetReloadCountCall, [this] { SetReloadCount(); }, 1.0f);
}

void SetM79ReloadCount::SetReloadCount() {
  if (WeaponBehavior* weapon = GetComponent<WeaponBehavior>()) {
    weapon->bulletsToReload = kRoundsPerReloadStep;
  }
}

}  // namespace fieldops

/*
 * Runs a weapon's trigger, magazine and reserve. Update first finishes a reload step that is due,
 * then reads zoom, reload and fire for the weapon in hand, and Fire asks CanFireNow before it
 * spends a bullet. A reload is a flag with a deadline in game time, and its bullets arrive only
 * when Update finds the deadline passed. The off-hand grenade skips the input part and is thrown
 * by a direct call to Fire.
 */
#include "kits/shooter/weapon_behavior.h"

#include "engine/objects/game_object.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shooter_sounds.h"
#include "kits/shooter/shot.h"
#include "kits/shooter/weapon_effects.h"

namespace fieldops {

void WeaponBehavior::Awake() {
  if (!owner) owner = GetComponentInParent<PlayerCharacter>(true);
}

void WeaponBehavior::OnDisable() {
  // A weapon put away stops reloading and stops aiming.
  reloading = false;
  // The off-hand grenade does not set the zoom flag, so it must not clear the one set by the
  // weapon in hand.
  if (PlayerCharacter* p = owner.get(); p != nullptr && !offhandGrenade) p->zoomed = false;
}

void WeaponBehavior::SetAmmunition(int loaded, int reserve) {
  bulletsLeft = Mathf::Max(loaded, 0);
  ammo = Mathf::Max(reserve, 0);
  reloading = false;
}

bool WeaponBehavior::CanFireNow() const {
  const PlayerCharacter* p = owner.get();
  if (p != nullptr && p->dead) return false;
  if (reloading) return false;
  if (!offhandGrenade && p != nullptr) {
    if (const PlayerWeapons* w = p->weapons.get(); w != nullptr && w->switching) return false;
  }
  // lastFireTime_ starts far in the past, so the first shot is not held back.
  return Time::timeAsDouble() - lastFireTime_ >= static_cast<double>(secondsBetweenShots);
}

bool WeaponBehavior::Fire() {
  if (!CanFireNow()) return false;
  if (offhandGrenade) {
    // A throw takes one from both counts, so neither may be empty.
    if (ammo <= 0 || bulletsLeft <= 0) return false;
  } else if (bulletsLeft <= 0) {
    // The pull that starts a reload fires nothing; the click is left for a weapon whose reserve is
    // empty too.
    if (!Reload() && !reloading && ammo <= 0) DryFire();
    return false;
  }
  PlayerCharacter* p = owner.get();
  Transform& aim = p != nullptr ? p->aimTransform() : transform();
  Transform* attacker = p != nullptr ? &p->transform() : &transform();
  const Vector3 origin = aim.position();
  const Vector3 direction = aim.forward();

  lastFireTime_ = Time::timeAsDouble();
  ++shotsFired;
  --bulletsLeft;
  if (offhandGrenade) --ammo;
  ShooterHooks::PlaySound(fireSound);

  if (fireMode == FireMode::Explosive) {
    Vector3 velocity = direction * projectileSpeed;
    if (!explodeOnImpact) velocity += Vector3::up() * throwUpSpeed;
    WeaponEffects::Get().Launch(origin + direction * 0.6f, velocity, fuseTime, explodeOnImpact,
                                blastRadius, static_cast<float>(damage), static_cast<float>(force),
                                attacker, p != nullptr);
  } else {
    const int rays = Mathf::Max(pellets, 1);
    for (int i = 0; i < rays; ++i) {
      const Vector3 d = spread > 0.0f ? Shot::Spread(direction, spread) : direction;
      Shot::Fire(origin, d, range, static_cast<float>(damage), static_cast<float>(force), attacker,
                 p != nullptr);
    }
  }
  // The shot that empties the magazine starts the reload itself, without waiting for another pull.
  if (!offhandGrenade && bulletsLeft <= 0 && ammo > 0) Reload();
  return true;
}

bool WeaponBehavior::Reload() {
  if (offhandGrenade || reloading) return false;
  if (bulletsLeft >= bulletsPerMag || ammo <= 0) return false;
  reloading = true;
  reloadDoneAt_ = Time::timeAsDouble() + static_cast<double>(Mathf::Max(reloadTime, 0.0f));
  ShooterHooks::PlaySound(ShooterSounds::Reload);
  return true;
}

float WeaponBehavior::reloadProgress() const {
  if (!reloading || !(reloadTime > 0.0f)) return 0.0f;
  const double left = reloadDoneAt_ - Time::timeAsDouble();
  // With 0.3 s left of a 1.2 s step this gives 1 - 0.25 = 0.75.
  return Mathf::Clamp01(1.0f - static_cast<float>(left / static_cast<double>(reloadTime)));
}

void WeaponBehavior::DryFire() {
  const double now = Time::timeAsDouble();
  // An empty pull leaves lastFireTime_ alone, so without this separate timer a held trigger would
  // click every frame.
  if (now - lastDryFireTime_ < static_cast<double>(secondsBetweenShots)) return;
  lastDryFireTime_ = now;
  ShooterHooks::PlaySound(ShooterSounds::DryFire);
}

void WeaponBehavior::FinishReloadStep() {
  const int room = bulletsPerMag - bulletsLeft;
  // A magazine of 8 with 3 loaded, 2 per step and 10 in reserve goes to 5, 7 and then 8: the last
  // step is cut to the room of 1, and 5 stay in reserve.
  const int step = Mathf::Min(Mathf::Min(Mathf::Max(bulletsToReload, 1), room), ammo);
  bulletsLeft += Mathf::Max(step, 0);
  ammo -= Mathf::Max(step, 0);
  // Cleared before the call below, because Reload refuses while the flag is set. The next step
  // starts at once, so the weapon cannot fire between steps.
  reloading = false;
  // Step-loaded weapons go on loading until full or out of reserve.
  if (bulletsLeft < bulletsPerMag && ammo > 0) Reload();
}

bool WeaponBehavior::AimingAtFlesh() const {
  const PlayerCharacter* p = owner.get();
  const Transform& aim = p != nullptr ? p->aimTransform() : transform();
  RaycastHit hit;
  if (!Physics::Raycast(aim.position(), aim.forward(), hit, range, Physics::kDefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore)) {
    return false;
  }
  return hit.tag() == "Flesh";
}

void WeaponBehavior::Update() {
  // Read every frame, whatever else happens, as the game expects of its switch.
  const bool autoFire = ShooterHooks::AutoFire();
  if (reloading && Time::timeAsDouble() >= reloadDoneAt_) FinishReloadStep();
  if (offhandGrenade) return;  // thrown through PlayerWeapons, never from the fire input
  PlayerCharacter* p = owner.get();
  if (p == nullptr || p->dead) return;
  InputControl* input = p->inputControl.get();
  if (input == nullptr) return;
  p->zoomed = canZoom && input->zoomHold && !reloading;
  if (input->reloadPress) Reload();
  bool wantFire = semiAuto ? input->firePress : input->fireHold;
  // The aim ray comes last, so it is cast only when the trigger is idle, the hook is on and a shot
  // could go off now.
  if (!wantFire && autoFire && CanFireNow() && AimingAtFlesh()) wantFire = true;
  if (wantFire) Fire();
}

}  // namespace fieldops

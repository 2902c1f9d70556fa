#pragma once
// WeaponBehavior: one of the player's weapons (the object in a slot of PlayerWeapons, or the
// off-hand grenade). Damage and force are whole numbers, as the game's upgrades set them.
//
// Ammunition: `bulletsLeft` are loaded (in the magazine), `ammo` is the reserve. A reload runs in
// steps of `reloadTime` seconds, each loading up to `bulletsToReload` from the reserve, until the
// magazine is full or the reserve empty (a magazine gun loads it all in one step; a launcher or
// shotgun loads a few per step). The off-hand grenade has no reserve of its own: each throw takes
// one from both counts, so `ammo` is the grenade count the screen shows.
//
// Firing: a bullet weapon casts `pellets` rays from the player's eye within `range` and hands what
// they meet to its hit zone (Shot); an explosive weapon launches a round (a grenade, a launcher
// shell) whose blast hits every character within `blastRadius` as an explosion.
//
// In hand, the weapon reads the input reader each frame: fire (held, or pressed for semi-automatic
// weapons), zoom (held, for weapons that can zoom) and reload. It also fires by itself while the
// game's auto-fire hook is on and the aim ray meets a collider tagged "Flesh".

#include <string>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerCharacter;
class PlayerWeapons;

/// How a weapon's shot travels: rays (Bullet) or a launched round that explodes (Explosive).
enum class WeaponFireMode : unsigned char { Bullet, Explosive };

/// A weapon's authored values, with the defaults a weapon has when nothing sets them. Content
/// reads its data files straight into this struct.
struct WeaponSettings {
  // --- Combat values ---
  int damage = 20;
  int force = 5;
  float range = 150.0f;
  float secondsBetweenShots = 0.12f;
  WeaponFireMode fireMode = WeaponFireMode::Bullet;
  /// Rays per shot (a shotgun's pellets) and their spread in degrees.
  int pellets = 1;
  float spread = 0.0f;
  bool semiAuto = false;
  /// Aims down the sights (sets the player's zoom flag) while the zoom input is held: scoped
  /// weapons only.
  bool canZoom = false;

  // --- Ammunition ---
  /// The reserve a weapon starts with.
  int ammo = 120;
  int bulletsPerMag = 30;
  /// Bullets loaded per reload step.
  int bulletsToReload = 30;
  float reloadTime = 1.2f;

  // --- Explosive rounds ---
  float blastRadius = 6.0f;
  /// Launch speed in units per second; thrown rounds also rise by `throwUpSpeed`.
  float projectileSpeed = 18.0f;
  float throwUpSpeed = 4.0f;
  /// Seconds until a thrown round goes off; rounds with `explodeOnImpact` go off where they land.
  float fuseTime = 2.0f;
  bool explodeOnImpact = false;

  // --- Sound ---
  /// The game's sound played for each shot (by its weapon class); empty plays none.
  std::string fireSound;
};

class WeaponBehavior : public Component, public WeaponSettings {
 public:
  using FireMode = WeaponFireMode;

  WeaponBehavior() = default;
  explicit WeaponBehavior(const WeaponSettings& settings) : WeaponSettings(settings), bulletsLeft(bulletsPerMag) {}

  /// Loaded bullets (in the magazine).
  int bulletsLeft = 30;
  /// The off-hand grenade: every throw takes one from `ammo` and `bulletsLeft` alike.
  bool offhandGrenade = false;
  /// The player carries this weapon (picked-up guns become carried).
  bool haveWeapon = true;

  // --- State ---
  bool reloading = false;
  int shotsFired = 0;

  /// Found on the parent chain on wake-up when empty.
  Ref<PlayerCharacter> owner;

  /// One shot, when the weapon may fire now (loaded, not reloading or switching, fire rate
  /// respected, owner alive). An empty magazine starts a reload instead. True when fired.
  bool Fire();
  /// Starts reloading when the magazine is not full and the reserve has bullets.
  bool Reload();
  /// Whether the owner's aim ray, within range, first meets a collider tagged "Flesh".
  bool AimingAtFlesh() const;
  /// Loaded bullets and the reserve back to the given values, reload cancelled.
  void SetAmmunition(int loaded, int reserve);
  /// How far the reload step under way has come, 0 to 1; 0 when not reloading.
  float reloadProgress() const;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FinishReloadStep();
  bool CanFireNow() const;
  /// The click of an empty trigger, at most once per fire interval.
  void DryFire();
  double lastFireTime_ = -1e9;
  double reloadDoneAt_ = 0.0;
  /// When the trigger last clicked on an empty weapon: a held trigger clicks at the fire rate.
  double lastDryFireTime_ = -1e9;
};

}  // namespace fieldops

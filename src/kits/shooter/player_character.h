#pragma once
// PlayerCharacter: the first-person soldier the player steers. It walks with the input reader's
// move values (every physics step, with the sideways speed limit that the game's strafe factor
// scales), turns with the look values (every frame), keeps the hit points, heals within its
// maximum, carries the zoom flag the weapons set, runs the slow motion and, when its hit points
// run out, the death sequence: fade out, wait 0.1 s, then the game's failure step
// (ShooterHooks::playerDeathFinished), exactly once.
//
// The player is also the hit zone that enemy shots land on; give its object a solid (not trigger)
// collider, since shots pass through triggers.

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"
#include "kits/shooter/hit_zone.h"

namespace fieldops {

class InputControl;
class PlayerWeapons;

class PlayerCharacter final : public Component, public HitZone {
 public:
  // --- Authored ---
  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  /// Walking speed, units per second at full input.
  float walkSpeed = 5.0f;
  /// Share of the walking speed allowed while moving purely sideways, before the strafe factor.
  float diagonalStrafeAmount = 0.7071f;
  /// Degrees of turn per unit of look input.
  float lookSpeed = 1.0f;
  /// Height of the player's transform above the ground it stands on; with navigation data in the
  /// scene every step is kept on the mesh at this height (a step off the mesh is not taken).
  float heightAboveGround = 1.0f;
  float minimumPitch = -80.0f;
  float maximumPitch = 80.0f;
  /// Time scale during slow motion.
  float slowMotionTimeScale = 0.3f;
  /// Seconds of game time the death fade takes.
  float deathFadeTime = 1.0f;
  /// The eye: weapons aim from here along its forward. Own transform when empty.
  Ref<Transform> cameraTransform;
  /// Found on the same object when empty.
  Ref<InputControl> inputControl;
  Ref<PlayerWeapons> weapons;

  // --- State ---
  /// Set by the weapon in hand while the player aims through it.
  bool zoomed = false;
  bool dead = false;
  /// 0 while alive, rising to 1 during the death fade.
  float fadeAmount = 0.0f;
  bool slowMotionActive = false;
  /// Camera pitch in degrees (positive looks down).
  float pitch = 0.0f;
  /// Hits the player's shots, blows and blasts landed on living characters.
  int hitsLanded = 0;
  /// Hits that hurt the player, and where the last one came from.
  int hitsTaken = 0;
  Vector3 lastAttackerPosition;

  /// The live player (the last one woken); empty when none.
  static PlayerCharacter* current();

  /// Raises the hit points by `amount`, never past the maximum. A hunger or thirst heal has nothing
  /// to act on in this kit and changes nothing; so does a non-positive amount or a dead player.
  void HealPlayer(float amount, bool isHungerThirstHeal = false);
  /// Enemy shots and blasts. Lowers the hit points (never below 0) and starts the death at 0.
  void ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                   Transform* attacker, bool isPlayer, bool isExplosion) override;
  /// Starts the death sequence now (once).
  void Die();
  /// Back to full hit points and alive (a test or tool restarting the player in place).
  void Revive();

  /// Slow motion for `seconds` of real time; afterwards the time scale goes back to 1 only when
  /// nobody changed it meanwhile (a pause or end screen that froze the game stays frozen).
  Routine SlowMotion(float seconds);
  /// Starts SlowMotion as a routine of the player.
  void StartSlowMotion(float seconds);

  /// Where shots start and which way they go.
  Vector3 aimOrigin() const;
  Vector3 aimDirection() const;
  Transform& aimTransform() const;

  /// The current speed limit as a share of the walking speed (1, or the strafe limit).
  float speedLimit() const { return speedLimit_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  Routine DeathSequence();
  float speedLimit_ = 1.0f;
  Coroutine deathRoutine_;
};

}  // namespace fieldops

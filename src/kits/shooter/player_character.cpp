/*
 * Steers the first-person player and carries it through damage, death and slow motion. Update
 * applies the look input and FixedUpdate the move input, both read from the input control, and
 * both stop once the player is dead. Damage that empties the hit points leads to Die(), which
 * starts the fade routine and ends in the PlayerDeathFinished hook. The last player to wake is
 * kept in a shared reference that current() returns.
 */
#include "kits/shooter/player_character.h"

#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shooter_sounds.h"

namespace fieldops {

namespace {
Ref<PlayerCharacter>& CurrentPlayer() {
  static Ref<PlayerCharacter> player;
  return player;
}

// Puts the time scale back when slow motion ends, also when its routine is stopped early, unless
// someone else has set the time scale meanwhile.
struct SlowMotionGuard {
  PlayerCharacter* player;
  float scale;
  ~SlowMotionGuard() {
    // Compares with the scale this slow motion set: if a pause has put the time scale at 0
    // meanwhile, it stays 0.
    if (Time::timeScale() == scale) Time::SetTimeScale(1.0f);
    player->slowMotionActive = false;
  }
};
}  // namespace

PlayerCharacter* PlayerCharacter::current() { return CurrentPlayer().get(); }

void PlayerCharacter::Awake() {
  CurrentPlayer() = this;
  if (!inputControl) inputControl = GetComponent<InputControl>();
  if (!weapons) weapons = GetComponentInChildren<PlayerWeapons>(true);
}

void PlayerCharacter::Start() {
  // Parts added after the player woke (a scene built piece by piece) are found now.
  if (!inputControl) inputControl = GetComponent<InputControl>();
  if (!weapons) weapons = GetComponentInChildren<PlayerWeapons>(true);
}

void PlayerCharacter::OnDestroy() {
  // A newer player may already have taken the place, so only the current one clears it.
  if (CurrentPlayer().get() == this) CurrentPlayer() = nullptr;
}

Transform& PlayerCharacter::aimTransform() const {
  Transform* eye = cameraTransform.get();
  return eye != nullptr ? *eye : transform();
}

Vector3 PlayerCharacter::aimOrigin() const { return aimTransform().position(); }

Vector3 PlayerCharacter::aimDirection() const { return aimTransform().forward(); }

void PlayerCharacter::Update() {
  InputControl* input = inputControl.get();
  if (dead || input == nullptr) return;
  if (input->lookX != 0.0f) transform().Rotate({0.0f, input->lookX * lookSpeed, 0.0f}, true);
  if (input->lookY != 0.0f) {
    // Positive pitch looks down, so upward look input is subtracted. From pitch 75, a lookY of -10
    // at speed 1 gives 85, which is held to the default limit of 80.
    pitch = Mathf::Clamp(pitch - input->lookY * lookSpeed, minimumPitch, maximumPitch);
    // The pitch is skipped when the eye is the player's own transform, because setting these
    // angles would wipe out the yaw turned above.
    if (Transform* eye = cameraTransform.get(); eye != nullptr && eye != &transform()) {
      eye->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    }
  }
}

void PlayerCharacter::FixedUpdate() {
  InputControl* input = inputControl.get();
  if (dead || input == nullptr) return;
  const float sideways = input->moveX;
  const float ahead = input->moveY;
  // Purely sideways movement is held to the strafe limit, scaled by the game's strafe factor.
  const bool strafing = Mathf::Abs(sideways) > 0.1f && Mathf::Abs(ahead) < 0.1f;
  // With the default 0.7071 and a strafe factor of 1, full sideways input moves at 5 × 0.7071,
  // about 3.5 units per second. Half input has length 0.5, under the limit, and is not slowed.
  speedLimit_ = strafing ? diagonalStrafeAmount * ShooterHooks::StrafeFactor() : 1.0f;
  Vector3 wish = transform().right() * sideways + transform().forward() * ahead;
  wish.y = 0.0f;
  if (wish.sqrMagnitude() < 1e-8f) return;
  // Clamping the length also keeps diagonal input from being faster: (1, 1) has length 1.41 and is
  // cut to 1.
  const Vector3 step = Vector3::ClampMagnitude(wish, speedLimit_) * (walkSpeed * Time::deltaTime());
  Vector3 to = transform().position() + step;
  if (NavMesh::dataCount() > 0) {
    NavMeshHit ground;
    // The mesh is sampled at foot level and the height added back afterwards. With a height of 1,
    // a player at y 1 samples at y 0; ground found at 0.2 puts the player at 1.2.
    const Vector3 feet = to - Vector3::up() * heightAboveGround;
    if (!NavMesh::SamplePosition(feet, ground, 1.0f, NavMesh::AllAreas)) return;
    to = ground.position + Vector3::up() * heightAboveGround;
  }
  transform().SetPosition(to);
}

void PlayerCharacter::HealPlayer(float amount, bool isHungerThirstHeal) {
  if (isHungerThirstHeal || dead || !(amount > 0.0f)) return;
  hitPoints = Mathf::Min(hitPoints + amount, maximumHitPoints);
}

void PlayerCharacter::ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                                  Transform* attacker, bool isPlayer, bool isExplosion) {
  (void)attackDirection;
  (void)attacker;
  (void)isPlayer;
  (void)isExplosion;
  // Written as a negated comparison so that a NaN damage is turned away too, which a test for
  // damage <= 0 would let through.
  if (dead || !(damage > 0.0f)) return;
  hitPoints = Mathf::Max(hitPoints - damage, 0.0f);
  ++hitsTaken;
  lastAttackerPosition = attackerPosition;
  ShooterHooks::PlaySound(ShooterSounds::PlayerHurt);
  if (hitPoints <= 0.0f) Die();
}

void PlayerCharacter::Die() {
  if (dead) return;
  // Set before anything else runs, so a repeated call returns early and the death sequence is not
  // started twice.
  dead = true;
  // Die() can be called directly: a player with 60 points left drops to 0 here.
  hitPoints = Mathf::Min(hitPoints, 0.0f);
  zoomed = false;
  if (InputControl* input = inputControl.get()) input->ReleaseAll();
  deathRoutine_ = StartCoroutine(DeathSequence());
  if (!deathRoutine_) {
    // The player's object is not in play, so nothing can be faded: go straight to the end.
    fadeAmount = 1.0f;
    ShooterHooks::PlayerDeathFinished();
  }
}

void PlayerCharacter::Revive() {
  // The routine must be stopped before the player is alive again, or it would go on fading and
  // report the death of a living player.
  if (deathRoutine_) StopCoroutine(deathRoutine_);
  deathRoutine_ = {};
  dead = false;
  hitPoints = maximumHitPoints;
  fadeAmount = 0.0f;
}

Routine PlayerCharacter::DeathSequence() {
  fadeAmount = 0.0f;
  if (deathFadeTime > 0.0f) {
    float elapsed = 0.0f;
    while (elapsed < deathFadeTime) {
      co_await NextFrame{};
      elapsed += Time::deltaTime();
      // The last frame can overshoot the fade time, so the share is clamped to 1. With a fade of 1
      // second and frames of 0.4, it goes 0.4, 0.8, 1.
      fadeAmount = Mathf::Clamp01(elapsed / deathFadeTime);
    }
  }
  fadeAmount = 1.0f;
  co_await WaitForSeconds(0.1f);
  ShooterHooks::PlayerDeathFinished();
}

Routine PlayerCharacter::SlowMotion(float seconds) {
  // Never 0: a frozen slow motion could not be told apart from a pause when it ends.
  const float scale = Mathf::Clamp(slowMotionTimeScale, 0.01f, 1.0f);
  Time::SetTimeScale(scale);
  slowMotionActive = true;
  // Lives in the routine's own frame, so its destructor runs when the wait ends and also when the
  // routine is destroyed halfway.
  SlowMotionGuard guard{this, scale};
  // Waits in real time because game time is slowed: at a scale of 0.3, a 3 second wait in game
  // time would last 10 seconds.
  co_await WaitForSecondsRealtime(seconds);
}

void PlayerCharacter::StartSlowMotion(float seconds) { StartCoroutine(SlowMotion(seconds)); }

}  // namespace fieldops

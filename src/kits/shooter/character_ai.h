#pragma once
// CharacterAI: the controller of an enemy or companion soldier. It is enabled while the character
// lives (its damage record switches it off at death and on again when the pool hands the character
// out) and does its work every physics step, so a seeded run plays the same whatever the frame
// rate:
// - enemies walk the navigation mesh straight toward the player until `stopDistance`, turn to it
//   and shoot at it while it is within `attackRange`;
// - companions (`followOnUse`) keep within `followDistance` of the player and shoot the nearest
//   living enemy within `attackRange`.
// Shots are rays with a random spread of `spread` degrees (the engine's seeded random numbers),
// handed to whatever hit zone they meet as non-player hits.
//
// Walking goes through the character's NavMeshAgent (its speed, stopping distance and destination
// are set from here; the agent stops while the character is dead). A character without an agent
// takes the same straight steps itself, put back onto the mesh, every physics step.
//
// Every woken controller is listed in creation order (All), which is the order companions search
// for targets, so target choice is reproducible.

#include <vector>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class CharacterDamage;
class Collider;
class NavMeshAgent;
class PlayerCharacter;

/// A soldier's authored values, with the defaults a soldier has when nothing sets them. Content
/// reads its data files straight into this struct.
struct CharacterAISettings {
  /// A companion: follows the player and fights the enemies.
  bool followOnUse = false;
  float walkSpeed = 3.0f;
  /// Degrees per second the character turns toward its target.
  float turnSpeed = 360.0f;
  float attackRange = 30.0f;
  /// Enemies stop walking this close to the player.
  float stopDistance = 10.0f;
  /// Companions walk back once further than this from the player.
  float followDistance = 4.0f;
  /// Also the wait before the first shot at a new target.
  float secondsBetweenShots = 0.8f;
  float reactionTime = 0.6f;
  float damage = 8.0f;
  float force = 2.0f;
  float spread = 6.0f;
  /// Height of the eyes above the character's feet (its transform).
  float eyeHeight = 1.6f;
};

class CharacterAI final : public Component, public CharacterAISettings {
 public:
  CharacterAI() = default;
  explicit CharacterAI(const CharacterAISettings& settings) : CharacterAISettings(settings) {}

  /// The player; found when the controller starts when empty.
  Ref<PlayerCharacter> player;

  // --- State, reset each time the controller is switched on ---
  Ref<Transform> target;
  int shotsFired = 0;
  bool walking = false;

  /// Every woken controller in creation order.
  static const std::vector<Ref<CharacterAI>>& All();
  /// The character's damage record (on the same object); what its hit zones hand hits to.
  CharacterDamage* damageRecord() const;
  /// Alive: enabled on an object in play, and its damage record not dead.
  bool isAlive() const;
  /// Called by the damage record for every hit the character takes.
  void OnHit(Transform* attacker, bool isPlayer);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ChooseTarget();
  void Walk(Vector3 goal, float dt);
  void Face(Vector3 point, float dt);
  void TryShoot(float dt);
  Vector3 AimPoint() const;

  Ref<CharacterDamage> damage_;
  Ref<NavMeshAgent> agent_;
  Vector3 agentGoal_;
  bool agentHasGoal_ = false;
  Ref<Collider> targetCollider_;
  float shotCooldown_ = 0.0f;
  // Face's last turn, a pure function of what it was given: the heading wanted for a direction,
  // and whether the same turn from the same heading left it where it was (a soldier already
  // facing a target that stands still), so that it would again.
  bool faceKnown_ = false;
  bool faceSettled_ = false;
  Vector3 faceDirection_;
  Quaternion faceWant_;
  Quaternion faceFrom_;
  float faceStep_ = 0.0f;
};

}  // namespace fieldops

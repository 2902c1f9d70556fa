/*
 * Runs a soldier's decisions once per physics step, in a fixed order: choose a target, walk, turn,
 * then try to shoot. The target and its collider are set together and feed both the turning and
 * the aim, while shotCooldown_ carries the waiting time from step to step. Movement goes through
 * the agent if there is one and is stepped by hand otherwise. A shared registry, filled in Awake
 * and pruned in OnDestroy, lets companions find enemies without searching the scene.
 */
#include "kits/shooter/character_ai.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shooter_sounds.h"
#include "kits/shooter/shot.h"

namespace fieldops {

namespace {
std::vector<Ref<CharacterAI>>& Registry() {
  static std::vector<Ref<CharacterAI>> all = [] {
    std::vector<Ref<CharacterAI>> v;
    v.reserve(128);
    return v;
  }();
  return all;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

const std::vector<Ref<CharacterAI>>& CharacterAI::All() { return Registry(); }

void CharacterAI::Awake() {
  auto& r = Registry();
  std::erase_if(r, [](const Ref<CharacterAI>& a) { return !a; });
  r.emplace_back(this);
  damage_ = GetComponent<CharacterDamage>();
  agent_ = GetComponent<NavMeshAgent>();
}

void CharacterAI::OnDestroy() {
  std::erase_if(Registry(), [this](const Ref<CharacterAI>& a) { return !a || a.get() == this; });
}

void CharacterAI::OnEnable() {
  target = nullptr;
  targetCollider_ = nullptr;
  shotsFired = 0;
  walking = false;
  // A character handed out again waits out its reaction time before it can fire, whatever was left
  // of the wait in its previous life.
  shotCooldown_ = reactionTime;
  agentHasGoal_ = false;
  if (NavMeshAgent* agent = agent_.get()) {
    agent->SetSpeed(walkSpeed);
    agent->SetUpdateRotation(false);  // the controller faces its target itself
    agent->SetStoppingDistance(followOnUse ? followDistance : stopDistance);
    agent->ResetPath();
    agent->SetIsStopped(false);
  }
}

void CharacterAI::OnDisable() {
  // A dead (or despawned) character stops where it is.
  if (NavMeshAgent* agent = agent_.get()) {
    agent->ResetPath();
    agent->SetIsStopped(true);
  }
}

void CharacterAI::Start() {
  if (!player) player = PlayerCharacter::current();
}

CharacterDamage* CharacterAI::damageRecord() const {
  // Also on templates and copies that have not woken yet.
  if (CharacterDamage* d = damage_.get()) return d;
  return GetComponent<CharacterDamage>();
}

bool CharacterAI::isAlive() const {
  if (!isActiveAndEnabled()) return false;
  const CharacterDamage* d = damage_.get();
  return d == nullptr || !d->dead;
}

void CharacterAI::OnHit(Transform* attacker, bool isPlayer) {
  // Only companions react, and hits from the player are ignored. The check on the shooter below
  // also rules out other companions, so friendly fire does not turn them on each other.
  if (!followOnUse || isPlayer || attacker == nullptr) return;
  // A companion under fire answers the enemy that shot it.
  const CharacterAI* shooter = attacker->gameObject().GetComponent<CharacterAI>();
  if (shooter != nullptr && !shooter->followOnUse && shooter->isAlive() &&
      target.get() != attacker) {
    target = attacker;
    targetCollider_ = attacker->gameObject().GetComponentInChildren<Collider>();
  }
}

void CharacterAI::ChooseTarget() {
  PlayerCharacter* p = player.get();
  if (!followOnUse) {
    // A dead player counts as no target, which makes enemies stop walking, turning and shooting.
    Transform* want = p != nullptr && !p->dead ? &p->transform() : nullptr;
    if (target.get() != want) {
      target = want;
      targetCollider_ = want != nullptr ? want->gameObject().GetComponent<Collider>() : nullptr;
      // Taking the larger wait means a new target can lengthen the pause but never shorten it:
      // with a reaction time of 0.6, 0.2 left becomes 0.6, while 0.8 left stays 0.8.
      shotCooldown_ = Mathf::Max(shotCooldown_, reactionTime);
    }
    return;
  }
  // Companions keep a living target in range, else take the nearest living enemy.
  if (Transform* t = target.get()) {
    const CharacterAI* enemy = t->gameObject().GetComponent<CharacterAI>();
    if (enemy != nullptr && enemy->isAlive() &&
        Vector3::Distance(t->position(), transform().position()) <= attackRange) {
      return;
    }
  }
  CharacterAI* best = nullptr;
  float bestDistance = attackRange;
  const Vector3 here = transform().position();
  for (const Ref<CharacterAI>& ref : Registry()) {
    CharacterAI* other = ref.get();
    if (other == nullptr || other == this || other->followOnUse || !other->isAlive()) continue;
    const float d = Vector3::Distance(other->transform().position(), here);
    if (d <= bestDistance) {
      // An enemy at exactly attackRange is accepted while there is no candidate yet. After that
      // only a strictly nearer one wins, so of two enemies at equal distance the one listed first
      // is kept.
      if (best == nullptr || d < bestDistance) {
        best = other;
        bestDistance = d;
      }
    }
  }
  Transform* want = best != nullptr ? &best->transform() : nullptr;
  if (target.get() != want) {
    target = want;
    targetCollider_ = want != nullptr ? want->gameObject().GetComponentInChildren<Collider>() : nullptr;
    shotCooldown_ = Mathf::Max(shotCooldown_, reactionTime);
  }
}

Vector3 CharacterAI::AimPoint() const {
  if (const Collider* c = targetCollider_.get(); c != nullptr && c->isActiveAndEnabled()) {
    return c->worldCenter();
  }
  const Transform* t = target.get();
  return t != nullptr ? t->position() + Vector3::up() * 1.0f : Vector3::zero();
}

void CharacterAI::Face(Vector3 point, float dt) {
  Transform& body = transform();
  const Vector3 d = Flat(point - body.position());
  // A point straight above or below gives no heading to turn to, so anything within a millimetre
  // horizontally leaves the rotation as it is.
  if (d.sqrMagnitude() < 1e-6f) return;
  const float step = turnSpeed * dt;
  const Quaternion from = body.rotation();
  const bool sameDirection = faceKnown_ && SameBits(d, faceDirection_);
  // Under a parent the heading also depends on the parent's turn, which is not kept here.
  if (sameDirection && faceSettled_ && body.parent() == nullptr && SameBits(from, faceFrom_) &&
      SameBits(step, faceStep_)) {
    return;
  }
  if (!sameDirection) {
    faceWant_ = Quaternion::LookRotation(d.normalized());
    faceDirection_ = d;
    faceKnown_ = true;
  }
  body.SetRotation(Quaternion::RotateTowards(from, faceWant_, step));
  faceFrom_ = from;
  faceStep_ = step;
  // Read back from the body because the next call starts from that value, not from the one passed
  // to SetRotation.
  faceSettled_ = SameBits(body.rotation(), from);
}

void CharacterAI::Walk(Vector3 goal, float dt) {
  if (NavMeshAgent* agent = agent_.get()) {
    // Only a goal that moved is sent again: a new destination means a search of the mesh.
    if (!agentHasGoal_ || Vector3::Distance(goal, agentGoal_) > 0.5f) {
      // A false result leaves agentHasGoal_ unset, so the next step sends the goal again. The
      // distance is measured from the last goal sent, so slow drift adds up: steps of 0.11 trigger
      // a new search at the fifth, at 0.55.
      agentHasGoal_ = agent->SetDestination(goal);
      agentGoal_ = goal;
    }
    agent->SetIsStopped(false);
    walking = true;
    return;
  }
  const Vector3 here = transform().position();
  // The step keeps the character's own height and moves only horizontally; the mesh sample below
  // then supplies the height. With no mesh loaded the step is taken as it is, and with no mesh
  // near it the character stays put.
  Vector3 to = Vector3::MoveTowards(here, {goal.x, here.y, goal.z}, walkSpeed * dt);
  if (NavMesh::dataCount() > 0) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(to, hit, 2.0f, NavMesh::AllAreas)) {
      walking = false;
      return;
    }
    to = hit.position;
  }
  walking = true;
  transform().SetPosition(to);
}

void CharacterAI::TryShoot(float dt) {
  // Counts down even without a target, so time spent idle shortens the wait for the next one, down
  // to the reaction time that ChooseTarget imposes.
  shotCooldown_ -= dt;
  Transform* t = target.get();
  if (t == nullptr || shotCooldown_ > 0.0f) return;
  const Vector3 eye = transform().position() + Vector3::up() * eyeHeight;
  const Vector3 aim = AimPoint();
  const Vector3 toTarget = aim - eye;
  // Checked before the cooldown is reset, so a target out of range costs no wait and is shot at in
  // the first step it comes within reach.
  if (toTarget.magnitude() > attackRange) return;
  // The floor keeps a setting of zero or less from leaving the cooldown expired after a shot.
  shotCooldown_ = Mathf::Max(secondsBetweenShots, 0.01f);
  ++shotsFired;
  const Vector3 direction = Shot::Spread(toTarget.normalized(), spread);
  Shot::Fire(eye, direction, attackRange, damage, force, &transform(), false);
  ShooterHooks::PlaySound(ShooterSounds::SoldierShot);
}

void CharacterAI::FixedUpdate() {
  if (!isAlive()) return;
  const float dt = Time::deltaTime();
  ChooseTarget();
  PlayerCharacter* p = player.get();
  const Vector3 here = transform().position();
  // Cleared every step and set again only by Walk, so a character that has arrived or lost its
  // target reaches the stop below.
  walking = false;
  if (!followOnUse) {
    if (Transform* t = target.get()) {
      if (Vector3::Distance(Flat(t->position()), Flat(here)) > stopDistance) Walk(t->position(), dt);
      Face(t->position(), dt);
    }
  } else if (p != nullptr) {
    const Vector3 home = p->transform().position();
    if (Vector3::Distance(Flat(home), Flat(here)) > followDistance) Walk(home, dt);
    if (Transform* t = target.get()) {
      // A companion with a target faces it even while walking back to the player; it looks where
      // it is going only when it has nothing to fight.
      Face(t->position(), dt);
    } else if (walking) {
      Face(home, dt);
    }
  }
  if (!walking) {
    if (NavMeshAgent* agent = agent_.get()) agent->SetIsStopped(true);
  }
  TryShoot(dt);
}

}  // namespace fieldops

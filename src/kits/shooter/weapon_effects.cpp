/*
 * Launches rounds, deals their blasts and shows the explosion effects, drawing rounds and effects
 * from one pool. Launch takes a round from the pool and fills it in; the round later calls back
 * into Explode for the damage and Retire for its return. Find and Get share one current instance,
 * which Awake and OnDestroy keep up to date. Update only has to put away effects whose time is
 * over.
 */
#include "kits/shooter/weapon_effects.h"

#include <span>

#include "engine/physics/collider.h"
#include "engine/objects/game_object.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/hit_zone.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/projectile.h"
#include "kits/shooter/combat_log.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shooter_sounds.h"

namespace fieldops {

namespace {
// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other files.
Ref<WeaponEffects>& CurrentEffects() {
  static Ref<WeaponEffects> effects;
  return effects;
}
// One round template per engine: templates outlive scenes, so later scenes reuse it.
Ref<GameObject>& RoundTemplate() {
  static Ref<GameObject> round;
  return round;
}
}  // namespace

WeaponEffects* WeaponEffects::Find() {
  if (WeaponEffects* e = CurrentEffects().get()) return e;
  if (WeaponEffects* e = Object::FindObjectOfType<WeaponEffects>(true)) {
    CurrentEffects() = e;
    return e;
  }
  return nullptr;
}

WeaponEffects& WeaponEffects::Get() {
  if (WeaponEffects* e = Find()) return *e;
  GameObject& go = GameObject::Create("WeaponEffects");
  return go.AddComponent<WeaponEffects>();
}

void WeaponEffects::Awake() {
  // The first instance to claim the place keeps it; a later one does not push it out.
  if (!CurrentEffects()) CurrentEffects() = this;
  Pool();
}

void WeaponEffects::OnDestroy() {
  // Destroying a spare instance must leave the current one in place, hence the comparison.
  if (CurrentEffects().get() == this) CurrentEffects() = nullptr;
}

SpawnPool& WeaponEffects::Pool() {
  if (SpawnPool* p = pool_.get()) return *p;
  if (!RoundTemplate()) {
    GameObject& round = GameObject::CreateTemplate("Round");
    round.AddComponent<Projectile>();
    RoundTemplate() = &round;
  }
  // Kept as a member because Launch and roundsActive look rounds up in the pool by this template.
  roundTemplate_ = RoundTemplate();
  GameObject& holder = GameObject::Create("WeaponRounds", &transform());
  SpawnPool& pool = holder.AddComponent<SpawnPool>();
  pool.poolName = "WeaponRoundsPool";
  pool.AddPrefab(*roundTemplate_, Mathf::Max(roundsInFlight, 1), SpawnPool::WhenFull::RecycleOldest);
  if (GameObject* fx = explosionEffectTemplate.get()) {
    pool.AddPrefab(*fx, static_cast<int>(kMaxEffects), SpawnPool::WhenFull::RecycleOldest);
  }
  pool_ = &pool;
  return pool;
}

void WeaponEffects::Launch(Vector3 position, Vector3 velocity, float fuseTime, bool explodeOnImpact,
                           float blastRadius, float damage, float force, Transform* attacker,
                           bool isPlayer) {
  // Pool() is evaluated before the arguments, so roundTemplate_ is already set when it is
  // dereferenced, even if this call builds the pool.
  Transform* t = Pool().Spawn(*roundTemplate_, position, Quaternion::identity());
  if (t == nullptr) return;
  auto* round = t->gameObject().GetComponent<Projectile>();
  // A reused round still carries the settings of its last flight, and its OnEnable resets only the
  // age and the two state flags, so every setting is written again here.
  round->velocity = velocity;
  round->fuseTime = fuseTime;
  round->explodeOnImpact = explodeOnImpact;
  round->blastRadius = blastRadius;
  round->damage = damage;
  round->force = force;
  round->attacker = attacker;
  round->isPlayer = isPlayer;
  // Read once at launch, so the floor stays put when the attacker moves. Without an attacker there
  // is no floor, and only a collider or the fuse stops the round.
  round->groundHeight = attacker != nullptr ? attacker->position().y : -Mathf::Infinity;
  round->effects = this;
}

void WeaponEffects::Retire(Projectile& round) {
  if (SpawnPool* p = pool_.get()) {
    if (p->Despawn(round.transform())) return;
  }
  // Reached when there is no pool or the pool does not take the round back; switching it off still
  // ends its flight.
  round.gameObject().SetActive(false);
}

int WeaponEffects::roundsActive() const {
  const SpawnPool* p = pool_.get();
  return p == nullptr || !roundTemplate_ ? 0 : p->SpawnedCount(*roundTemplate_);
}

int WeaponEffects::Explode(Vector3 center, float radius, float damage, float force,
                           Transform* attacker, bool isPlayer) {
  (void)force;
  ++explosions;
  lastExplosionPosition = center;
  CombatLog::RecordBlast(center, radius, isPlayer);
  ShooterHooks::PlaySound(ShooterSounds::Blast);
  if (explosionEffectsEnabled) ShowEffect(center);
  // A blast without a radius is still counted, logged, heard and shown; it just reaches nobody.
  if (!(radius > 0.0f)) return 0;

  const int found = Physics::OverlapSphereNonAlloc(center, radius, std::span<Collider*>(overlap_),
                                                   Physics::kAllLayers,
                                                   QueryTriggerInteraction::Ignore);
  // One target per character: the hit zone nearest to the centre.
  std::size_t count = 0;
  for (int i = 0; i < found; ++i) {
    Collider* c = overlap_[static_cast<std::size_t>(i)];
    GameObject& go = c->gameObject();
    if (go.GetComponentInParent<HitZone>() == nullptr) continue;
    // A zone with neither kind of character above it keeps a null owner. It is never merged, so
    // each such collider counts as a target of its own.
    Object* owner = go.GetComponentInParent<CharacterDamage>();
    if (owner == nullptr) {
      PlayerCharacter* player = go.GetComponentInParent<PlayerCharacter>();
      if (player != nullptr && isPlayer) continue;  // the thrower's own blast spares the player
      owner = player;
    }
    const float distance = Vector3::Distance(center, c->bounds().ClosestPoint(center));
    bool merged = false;
    for (std::size_t k = 0; k < count && owner != nullptr; ++k) {
      if (targets_[k].owner == owner) {
        // The nearer collider replaces the stored one, so a character is hit once, at the zone
        // closest to the blast, whatever order the colliders come in.
        if (distance < targets_[k].distance) targets_[k] = {owner, c, distance};
        merged = true;
        break;
      }
    }
    // When the table is full, further targets are dropped, but a character already in it can still
    // get a nearer collider above.
    if (merged || count >= targets_.size()) continue;
    targets_[count++] = {owner, c, distance};
  }
  int reached = 0;
  for (std::size_t k = 0; k < count; ++k) {
    Collider* c = targets_[k].collider;
    HitZone* zone = c->gameObject().GetComponentInParent<HitZone>();
    if (zone == nullptr) continue;  // removed by an earlier hit of this blast
    // Damage falls from full at the centre to half at the edge: 100 damage with radius 6 and
    // distance 3 gives a factor of 1 - 0.5 * 0.5 = 0.75, so 75.
    const float falloff = 1.0f - 0.5f * Mathf::Clamp01(targets_[k].distance / radius);
    const Vector3 direction = (c->worldCenter() - center).normalized();
    zone->ApplyDamage(damage * falloff, direction, center, attacker, isPlayer, true);
    ++reached;
  }
  return reached;
}

void WeaponEffects::ShowEffect(Vector3 at) {
  ++effectsShown;
  GameObject* fx = explosionEffectTemplate.get();
  if (fx == nullptr) return;
  Transform* t = Pool().Spawn(*fx, at, Quaternion::identity());
  if (t == nullptr) return;
  // A recycled effect is timed afresh, never twice.
  for (ShownEffect& e : shown_) {
    // The old entry's earlier deadline would otherwise put the effect away in the middle of its
    // new showing.
    if (e.effect.get() == t) e.effect = nullptr;
  }
  std::size_t slot = 0;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (!shown_[i].effect) {
      slot = i;
      break;
    }
    // With no free slot, the entry due to end first gives way: end times 5, 3 and 4 pick the
    // second slot.
    if (shown_[i].until < shown_[slot].until) slot = i;
  }
  shown_[slot] = {t, Time::timeAsDouble() + static_cast<double>(effectTime)};
}

void WeaponEffects::Update() {
  const double now = Time::timeAsDouble();
  SpawnPool* p = pool_.get();
  for (ShownEffect& e : shown_) {
    if (!e.effect || now < e.until) continue;
    if (p != nullptr) p->Despawn(*e.effect);
    // The slot is freed even when the pool is gone, so it can be used again.
    e.effect = nullptr;
  }
}

}  // namespace fieldops

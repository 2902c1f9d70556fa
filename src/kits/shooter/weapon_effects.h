#pragma once
// WeaponEffects: the scene's manager of what weapons leave behind: the rounds in flight
// (grenades, launcher shells) and their blasts. One per mission scene; Get() makes one when the
// content placed none.
//
// A blast hits every character within its radius once, through the hit zone of that character
// nearest to the centre, as an explosion (isExplosion true); hit zones that belong to no character
// are each hit. Damage falls from full at the centre to half at the rim. A blast the player caused
// spares the player. When `explosionEffectsEnabled` is on, a blast also shows its effect (from
// `explosionEffectTemplate`, pooled, when there is one) and is counted in `effectsShown`.
//
// Rounds come from a pool the manager fills when it wakes, so throwing creates nothing.

#include <array>
#include <cstdint>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class Collider;
class Projectile;
class SpawnPool;

class WeaponEffects : public Component {
 public:
  /// Blasts play with their effect while on (switched by the game with the explosive weapon).
  bool explosionEffectsEnabled = false;
  /// Optional effect shown at a blast.
  Ref<GameObject> explosionEffectTemplate;
  /// Seconds an effect stays before going back to its pool.
  float effectTime = 2.0f;
  /// Rounds that can be in flight at once; the oldest is recycled beyond that.
  int roundsInFlight = 8;

  // --- Read back ---
  int explosions = 0;
  int effectsShown = 0;
  Vector3 lastExplosionPosition;

  /// The scene's manager, made on first use when the scene has none.
  static WeaponEffects& Get();
  static WeaponEffects* Find();

  /// Launches a round. Thrown rounds fall with gravity and go off after `fuseTime`; rounds that
  /// explode on impact go off where they first meet a collider (or after `fuseTime`).
  void Launch(Vector3 position, Vector3 velocity, float fuseTime, bool explodeOnImpact,
              float blastRadius, float damage, float force, Transform* attacker, bool isPlayer);
  /// A blast at `center` (see above). Returns the number of hit zones reached.
  int Explode(Vector3 center, float radius, float damage, float force, Transform* attacker,
              bool isPlayer);
  /// Takes a round that went off back to the pool.
  void Retire(Projectile& round);
  /// Rounds in flight now.
  int roundsActive() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  static constexpr std::size_t kMaxColliders = 128;
  static constexpr std::size_t kMaxTargets = 64;
  struct Target {
    Object* owner = nullptr;
    Collider* collider = nullptr;
    float distance = 0.0f;
  };
  struct ShownEffect {
    Ref<Transform> effect;
    double until = 0.0;
  };
  static constexpr std::size_t kMaxEffects = 8;
  SpawnPool& Pool();
  void ShowEffect(Vector3 at);
  std::array<ShownEffect, kMaxEffects> shown_{};
  std::array<Collider*, kMaxColliders> overlap_{};
  std::array<Target, kMaxTargets> targets_{};
  Ref<SpawnPool> pool_;
  Ref<GameObject> roundTemplate_;
};

}  // namespace fieldops

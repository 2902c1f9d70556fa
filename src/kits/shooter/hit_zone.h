#pragma once
// HitZone: what a bullet, a blow or a blast lands on. The shooter kit finds the hit zone on the
// object of the collider it hit (or the nearest parent that has one) and hands it the hit; the game
// implements it on each body part of a character (scaling damage per part, spotting headshots) and
// passes the hit on to the character's damage record. The player character is a hit zone too.

#include "engine/math/math.h"

namespace fieldops {

class Transform;

class HitZone {
 public:
  /// `damage` before any per-zone scaling; `attackDirection` from the attacker toward the hit;
  /// `attackerPosition` where the shot or blast came from; `attacker` the shooter's transform
  /// (null for a blast without owner); `isPlayer` when the player caused it; `isExplosion` for
  /// blasts (grenades, launcher rounds), which never count as aimed hits.
  virtual void ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                           Transform* attacker, bool isPlayer, bool isExplosion) = 0;

  virtual ~HitZone() = default;

 protected:
  HitZone() = default;
  HitZone(const HitZone&) = default;
  HitZone& operator=(const HitZone&) = default;
};

}  // namespace fieldops

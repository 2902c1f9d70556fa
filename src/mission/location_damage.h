#pragma once
// LocationDamage: a hit zone on one body part of a character. The shooter kit hands it every
// bullet, blow or blast that reaches the part; the zone scales the player's damage for the part,
// passes the hit on to the character's damage record and spots headshots: a killing player hit,
// not a blast, from closer than 15 units, on a zone that has a headshot sound, at most once per
// zone per life of the character (activation clears it).
//
// It also keeps living characters from bumping into corpses: once a living character's part
// touches a dead character's part, the pair stops colliding for good.

#include "core/game_events.h"
#include "engine/audio/audio_clip.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/object.h"
#include "kits/shooter/hit_zone.h"

namespace fieldops {

class CharacterAI;
class Rigidbody;

class LocationDamage final : public Component, public HitZone {
 public:
  /// Raised at most once per hit zone per activation.
  static inline Event<>& OnHeadShotEvent = GameEvents::OnHeadShotEvent;
  /// Closer than this (units from the zone to the attacker) a killing hit can be a headshot.
  static constexpr float kHeadShotRange = 15.0f;

  /// The controller of the character this part belongs to; the way to its damage record.
  Ref<CharacterAI> AIComponent;
  /// Factor on the player's damage for this part.
  float damageMultiplier = 1.0f;
  /// Push handed to the kit for the hit body part.
  float damageForce = 2.75f;
  /// Set on head zones only; a zone without it never reports a headshot.
  Ref<AudioClip> headShot;
  /// This zone has reported a headshot in the current life.
  bool headShotState = false;
  Ref<Transform> myTransform;
  Ref<Rigidbody> thisRigidBody;

  void ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                   Transform* attacker, bool isPlayer, bool isExplosion) override;

  LocationDamage() = default;
  LocationDamage(const LocationDamage&) = default;

 protected:
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace fieldops

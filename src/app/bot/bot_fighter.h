#pragma once
// BotFighter: the bot's hands in a mission. Each frame it picks the nearest enemy it can see
// (the aim ray reaches it before any cover), keeps its sights on the head up close and on the
// body further out, fires while the sights are on, walks in when out of range or out of
// sight (sidestepping cover), throws a grenade into groups, draws the best weapon it carries,
// and between waves walks over the drops (health first when hurt).
//
// It reads the field through Battlefield and acts only through PlayerDriver and the mission's
// weapon buttons. Its random choices come from its own seeded generator, never from the
// game's, so the bot cannot change what the game draws.

#include <cstdint>

#include "app/host/battlefield.h"
#include "engine/object.h"

namespace fieldops {

class CharacterAI;
class PlayerDriver;

class BotFighter {
 public:
  explicit BotFighter(std::uint32_t seed);

  /// A new mission: forgets the last one.
  void Reset();
  /// One frame's decisions, before the frame.
  void Act(PlayerDriver& driver);

  /// Distances that shape the fight. Within kHeadAimRange the sights go to the head: a head hit
  /// does several times a body hit's damage, and further out the weapons' spread misses the head
  /// more often than not (measured with autoplay runs).
  static constexpr float kHeadAimRange = 30.0f;
  static constexpr float kGrenadeMin = 9.0f;
  static constexpr float kGrenadeMax = 24.0f;

 private:
  std::uint32_t NextRandom();
  /// Whether the aim ray from the player's eye reaches `target` first.
  bool CanSee(const CharacterAI& target, AimPart part) const;
  void ChooseTarget();
  void ChooseWeapon();
  void Fight(PlayerDriver& driver);
  void Collect(PlayerDriver& driver);
  /// Move input that walks toward `point` from where the player faces.
  void WalkToward(PlayerDriver& driver, Vector3 point, float sideways);

  std::uint64_t rng_;
  Battlefield field_;
  Ref<CharacterAI> target_;
  AimPart part_ = AimPart::Body;
  bool visible_ = false;
  int frame_ = 0;
  int retargetIn_ = 0;
  int grenadeCooldown_ = 0;
  int weaponCheckIn_ = 0;
  // Sidestepping cover or being stuck: which way, and for how long.
  float sidestep_ = 0.0f;
  int sidestepFrames_ = 0;
  Vector3 lastPosition_;
  int stuckCheckIn_ = 0;
  bool movingWanted_ = false;
};

}  // namespace fieldops

#pragma once
// BotFighter: the bot's thumbs in a mission. It reads only what the screen shows — the HUD, and
// the soldiers and drops around the player with where they stand and whether the eye sees them —
// and acts only through the player driver (the move stick, look swipes, fire, reload, grenade)
// and the mission's buttons.
//
// It plays as a person does, as quick and as steady as its player (BotPlayer) is:
// - it sees an enemy on the screen (the view is 90 degrees wide; one outside it is a marker at the
//   edge, and it turns toward that first), and only after its reaction time starts turning onto
//   it, at no more than its turning speed, with sights that drift by its aim error; it fires while
//   the sights are on; every new target, the next after a kill too, takes the reaction time again;
// - it walks the navigation mesh toward an enemy it cannot see (the last place it saw one, else
//   where the screen's markers put the nearest), around whatever stands in the way;
// - hurt, it backs off behind cover and reloads there; it reloads whenever no enemy is in sight;
// - it throws a grenade where enemies stand together, and walks over the drops between waves.
//
// Its random choices come from its own seeded generator, never from the game's, so the bot cannot
// change what the game draws, and the same seed plays the same mission.

#include <cstdint>
#include <string>

#include "app/bot/bot_navigation.h"
#include "content/bot_players.h"
#include "engine/math/math.h"

namespace fieldops {

class PlayerDriver;
struct ScreenModel;
struct ModelSoldier;

class BotFighter {
 public:
  BotFighter(std::uint32_t seed, const BotPlayer& player);

  /// A new mission: forgets the last one. `carried` names the gun it chose to carry (the
  /// weapon screen's): the mission starts with another in hand, and the weapon buttons bring
  /// the carried one up.
  void Reset(std::string carried = {});
  /// One frame's decisions, before the frame.
  void Act(const ScreenModel& screen, PlayerDriver& driver);

  /// Grenades are thrown from this far at least, and this far at most.
  static constexpr float kGrenadeMin = 9.0f;
  static constexpr float kGrenadeMax = 24.0f;
  /// Enemies this close together count as one group for a grenade.
  static constexpr float kGroupRadius = 5.0f;

 private:
  std::uint32_t NextRandom();
  /// -1..1.
  float NextSigned();
  void DrawAimDrift();
  /// Turns the view toward `point` at no more than the player's turning speed. Returns the angle
  /// still to turn (degrees).
  float TurnToward(const ScreenModel& screen, PlayerDriver& driver, Vector3 point, float yawDrift, float pitchDrift);
  /// Pushes the stick to walk toward `point` from where the player faces.
  void WalkToward(const ScreenModel& screen, PlayerDriver& driver, Vector3 point, float sideways);
  /// Walks the planned path to `goal`, planning again when the goal has moved.
  void WalkPathTo(const ScreenModel& screen, PlayerDriver& driver, Vector3 goal, bool face);
  void Engage(const ScreenModel& screen, PlayerDriver& driver, const ModelSoldier& target);
  /// Turns toward an enemy in the open that only its marker at the screen's edge shows.
  void Seek(const ScreenModel& screen, PlayerDriver& driver, const ModelSoldier& marked);
  void Hunt(const ScreenModel& screen, PlayerDriver& driver);
  void BetweenWaves(const ScreenModel& screen, PlayerDriver& driver);
  void SeeToWeapon(const ScreenModel& screen, PlayerDriver& driver, bool safe);
  bool Grenade(const ScreenModel& screen, PlayerDriver& driver, const ModelSoldier& target);

  BotPlayer player_;
  std::uint64_t rng_;
  BotNavigation nav_;
  bool navTried_ = false;
  int frame_ = 0;

  // The enemy it fights: which, since when it saw it, where it saw one last.
  std::uint64_t targetId_ = 0;
  int reactAt_ = 0;
  bool seenAny_ = false;
  Vector3 lastSeen_;
  int lastSeenFrame_ = -1000000;
  float yawDrift_ = 0.0f;
  float pitchDrift_ = 0.0f;
  int driftAt_ = 0;
  // Whether its shots tell: the target's health when the firing began, and for how long.
  float targetHealth_ = 0.0f;
  int firingFrames_ = 0;
  float engageRange_ = 45.0f;
  // Cover: where, until when, and when it may hide again.
  bool covering_ = false;
  Vector3 coverAt_;
  int coverUntil_ = 0;
  int coverAgainAt_ = 0;
  // The walk: where the path leads and when it was planned.
  bool walking_ = false;
  Vector3 pathGoal_;
  int plannedAt_ = -1000000;
  // Moving about while fighting, and getting unstuck.
  float strafe_ = 0.0f;
  int strafeUntil_ = 0;
  Vector3 lastPosition_;
  int stuckCheckAt_ = 0;
  int unstickUntil_ = 0;
  float unstick_ = 0.0f;
  bool movingWanted_ = false;
  int grenadeAgainAt_ = 0;
  int weaponPressAt_ = 0;
  std::string carried_;
  int weaponTries_ = 0;
  /// The most rounds seen loaded per weapon slot: what a full magazine holds.
  int magazine_[32] = {};
};

}  // namespace fieldops

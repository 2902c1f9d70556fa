#pragma once
// Battlefield: the mission as the terminal view, the commands and the bot read it — the player,
// the living enemies and companions, and the drops lying around, each with its distance and its
// bearing from where the player looks. It only reads; acting goes through PlayerDriver and the
// screen's controls.
//
// Refresh reuses its lists, so the bot can read the field every frame without allocating once
// the lists have grown to the mission's size.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "view/world_query.h"

namespace fieldops {

class CharacterAI;
class CounterTerroristGameManager;
class GameObject;
class InputControl;
class PlayerCharacter;
class PlayerWeapons;
class WeaponBehavior;

struct Contact {
  enum class Kind { Enemy, Companion, Coins, Health, Ammo, Gun, Drop };

  Kind kind = Kind::Enemy;
  /// The character's controller (characters only).
  Ref<CharacterAI> character;
  /// The object standing or lying there.
  Ref<GameObject> object;
  /// Its position on the ground (characters: their feet).
  Vector3 position;
  float distance = 0.0f;
  /// Degrees from the player's heading, -180..180, positive to the right.
  float bearing = 0.0f;
  float hitPoints = 0.0f;
  /// For a dropped gun: its weapon slot.
  int weaponNumber = 0;

  bool isCharacter() const { return kind == Kind::Enemy || kind == Kind::Companion; }
  bool isDrop() const { return !isCharacter(); }
};

class Battlefield {
 public:
  /// Reads the current scene. False (and empty lists) when no mission with a player is loaded.
  /// `withDrops` also looks for the drops lying around (a walk over the scene's pools).
  bool Refresh(bool withDrops = true);

  bool inMission() const { return mission_ != nullptr; }
  CounterTerroristGameManager* mission() const { return mission_; }
  PlayerCharacter* player() const { return player_; }
  PlayerWeapons* weapons() const { return weapons_; }
  InputControl* input() const { return input_; }
  /// The weapon in hand, or null.
  WeaponBehavior* weaponInHand() const;
  /// The off-hand grenade weapon, or null.
  WeaponBehavior* grenadeWeapon() const;

  /// Living enemies, nearest first (creation order between equals).
  const std::vector<Contact>& enemies() const { return enemies_; }
  const std::vector<Contact>& companions() const { return companions_; }
  /// Drops lying around, nearest first, as of the last refresh withDrops (distances then; a drop
  /// collected since reads as an empty or inactive object).
  const std::vector<Contact>& drops() const { return drops_; }

  /// The player's heading in degrees (0 = +z, positive turning right).
  float heading() const { return heading_; }
  Vector3 playerPosition() const { return playerPosition_; }

  /// The world point to aim at on a character: the centre of its head zone (the hit zone that
  /// can report a headshot) or of its largest other zone, else a point at chest height.
  static Vector3 AimPoint(const CharacterAI& character, AimPart part);
  /// Heading (degrees) from `from` toward `to` on the ground plane.
  static float HeadingTo(Vector3 from, Vector3 to);

  /// "coins", "health", "ammo", "gun", ... for display.
  static const char* KindName(Contact::Kind kind);

 private:
  void AddDrops();
  void Measure(Contact& contact) const;

  CounterTerroristGameManager* mission_ = nullptr;
  PlayerCharacter* player_ = nullptr;
  PlayerWeapons* weapons_ = nullptr;
  InputControl* input_ = nullptr;
  float heading_ = 0.0f;
  Vector3 playerPosition_;
  std::vector<Contact> enemies_;
  std::vector<Contact> companions_;
  std::vector<Contact> drops_;
};

}  // namespace fieldops

#pragma once
// The game events that cross folders, declared once so that a handler can be written before the
// code that raises it. The classes that raise them (the wave spawner, the mission timer, the
// settings panel, ...) expose them under their own names as references to these, for example
//
//   class WaveSpawner : public Component {
//    public:
//     static inline GameEvent<>& OnAllWavesCompleteEvent = GameEvents::OnAllWavesCompleteEvent;
//   };
//
// so that `WaveSpawner::OnAllWavesCompleteEvent` and `GameEvents::OnAllWavesCompleteEvent` are
// the one event. Subscribe in OnEnable, unsubscribe in OnDisable (see engine/time/event.h).

#include <cstddef>
#include <vector>

#include "engine/time/event.h"

namespace fieldops {

/// Every game event, each entered as it is made: ClearAll walks this list, so an event added
/// later can never be left out of the reset.
struct GameEventEntry {
  void (*clear)(void* event);
  std::size_t (*count)(const void* event);
  void* event;
};
inline std::vector<GameEventEntry>& GameEventList() {
  static std::vector<GameEventEntry> list;
  return list;
}

/// An Event that enters itself in GameEventList().
template <class... Args>
class GameEvent : public Event<Args...> {
 public:
  GameEvent() {
    GameEventList().push_back({[](void* e) { static_cast<GameEvent*>(e)->Clear(); },
                               [](const void* e) { return static_cast<const GameEvent*>(e)->count(); },
                               this});
  }
};

class CharacterDamage;  // the shooter kit's damage record of an enemy or companion

/// The kind of an enemy's drop. The value also indexes the pickup notice's icon table, and the
/// name begins the notice's text ("COINS+10").
enum class EnemyDeathPickupType : int { COINS = 0, HEALTH = 1, AMMO = 2, NONE = 3 };

struct GameEvents {
  // --- Mission ---

  /// An enemy (never a companion) died; the payload is its damage record. The enemy component
  /// exposes it as `Enemy::OnEnemyDiedEvent`, a reference to this one.
  static inline GameEvent<CharacterDamage&> OnEnemyDiedEvent;

  /// An enemy was killed by a shot to the head.
  static inline GameEvent<> OnHeadShotEvent;
  /// The last wave of the mission has been wiped out.
  static inline GameEvent<> OnAllWavesCompleteEvent;
  /// A wave was wiped out and the next one is about to spawn.
  static inline GameEvent<> OnCurrentWaveCompleteEvent;
  /// The mission clock ran out.
  static inline GameEvent<> OnTimeUpEvent;

  // --- Drops ---

  /// The player collected an enemy's drop: its kind and the amount it gave (0 for ammunition on
  /// a full magazine). Raised by the player's trigger (`PlayerTriggerScript`).
  static inline GameEvent<EnemyDeathPickupType, int> OnEnemyDeathObjectPickupEvent;
  /// The player picked up a dropped gun; the payload is its weapon slot.
  static inline GameEvent<int> OnWeaponPickedEvent;

  // --- Widgets and settings ---

  /// The sniper scope was switched on (true) or off (false).
  static inline GameEvent<bool> OnScopePressedEvent;
  /// The player chose a new look sensitivity.
  static inline GameEvent<float> OnSensitivityChangedEvent;
  /// The player chose a new strafe speed.
  static inline GameEvent<float> OnStrafeChangedEvent;

  /// Drops every subscription of every game event: for tearing a whole game down (tests, a
  /// second Engine in one process), so that no handler outlives the game that added it.
  static void ClearAll() {
    for (const GameEventEntry& e : GameEventList()) e.clear(e.event);
  }
};

}  // namespace fieldops

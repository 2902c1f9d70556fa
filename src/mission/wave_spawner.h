#pragma once
// WaveSpawner: fills the mission's section with enemies in waves. From the chosen level's record
// it plans the waves, spawns the first one (and the companions) on its first frame, counts the
// enemies' deaths, reports each wave's size to the mission manager, spawns every further wave
// three seconds of game time after the previous one is wiped out (at once when the player skips
// the wait) and announces the end of the last wave, which completes the mission.
//
// Order of the death handlers: the mission manager counts a kill before the spawner does, so
// after a wave's last kill the counter shows the next wave's size (the manager's decrement first,
// the spawner's report last). The manager subscribes with AddFirst, which puts its handler ahead
// of every ordinary one; the spawner subscribes normally when it is enabled, so each raise runs
// the manager first whatever order the two were enabled in.
//
// Choices where the plan leaves room:
// - An enemy whose spawn fails (no point found around the player, or the pool has no character
//   left) is still counted in its wave, so it is owed: the spawner tries again every
//   `retrySpawnInterval` seconds of game time until the wave has all its enemies, and the wave can
//   always end.
// - A level from the third on whose plan is empty (kill target not above the first wave) plays
//   like the first two levels: one wave of the first wave's size.
// - When no variant of `enemiesList` differs from the weapon in hand, any variant is drawn (with a
//   warning in the debug log) instead of drawing forever.
// - Skipping does nothing unless a next wave is waiting, so the wave can never spawn twice.

#include <memory>
#include <vector>

#include "core/codec/save_records.h"
#include "core/game_events.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"
#include "mission/wave_spawner_ui.h"

namespace fieldops {

class CharacterDamage;
class PlayerWeapons;
class RandomPointOnNavMesh;
class WeaponSelection;

class WaveSpawner : public Component {
 public:
  static inline Event<>& OnAllWavesCompleteEvent = GameEvents::OnAllWavesCompleteEvent;
  static inline Event<>& OnCurrentWaveCompleteEvent = GameEvents::OnCurrentWaveCompleteEvent;

  /// Seconds of game time between a wave's end and the next wave.
  static constexpr float kNextWaveDelay = 3.0f;

  WaveSpawnerUI waveSpawnerUI;
  /// Authored: the enemy variants to choose from.
  std::vector<Ref<GameObject>> enemiesList;
  /// Authored: the friendly companion soldier.
  Ref<GameObject> companionNPC;
  /// The current section's point sampler.
  Ref<RandomPointOnNavMesh> randomPointOnNavMesh;
  /// The level being played, taken from the mission manager.
  std::shared_ptr<LevelDetails> levelDetails;
  int firstWaveEnemyCount = 0;
  /// Authored: how many more enemies each further wave has than the one before.
  int nextWaveEnemiesIncrement = 1;
  int totalWaves = 0;
  /// The wave in progress, from 0; totalWaves once all waves are done.
  int currentWaveIndex = 0;
  int currentWaveRemainingEnemies = 0;
  /// The wave plan: entry k is the size of wave k.
  std::vector<int> enemiesPerWaveList;
  int enemiesPerWaveCount = 0;
  Ref<PlayerWeapons> weaponSwitcher;
  Ref<WeaponSelection> weaponSelection;
  /// Authored: seconds of game time between two attempts at an owed spawn.
  float retrySpawnInterval = 0.25f;

  /// The mission's set-up; runs on the first frame.
  void SetUpMission();
  /// Builds the wave plan from `levelDetails` and `firstWaveEnemyCount`.
  void BuildWavePlan();
  /// The death handler.
  void UpdateRemainingEnemiesCount(CharacterDamage& damageRecord);
  /// Chooses and spawns that many enemies; those that cannot be placed now are owed.
  void SpawnRandomEnemies(int totalEnemiesToSpawn);
  /// Spawns one companion, named "GoodNPC". False when no point was found or the pool refused.
  bool SpawnCompanionAI();
  /// Waits three seconds of game time, counting down on the panel, then starts the next wave.
  Routine SpawnNextWaveRoutine();
  /// The skip button: starts the waiting wave at once.
  void SkipNextWaveWait();
  /// Raises OnCurrentWaveCompleteEvent (the enemy looks move on); for authored controls.
  void ChangeTextureOfBodyMaterial();

  /// A next wave is waiting to spawn.
  bool isWaitingForNextWave() const { return waiting_; }
  /// Enemies of the current wave not placed yet.
  int owedSpawns() const { return owedSpawns_; }
  bool isSetUp() const { return setUp_; }

  WaveSpawner() = default;
  WaveSpawner(const WaveSpawner&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Spawns one enemy now; false when it could not be placed.
  bool SpawnOneEnemy();
  /// A variant to spawn, or null when the list has none.
  GameObject* ChooseVariant();
  void StartWave(int size);
  int PlanEntry(int index) const;

  bool setUp_ = false;
  bool waiting_ = false;
  bool allWavesAnnounced_ = false;
  int owedSpawns_ = 0;
  double nextRetryAt_ = 0.0;
  bool warnedNoVariant_ = false;
};

}  // namespace fieldops

/*
 * Runs a mission's enemy waves from the first Update to the last kill. SetUpMission plans the
 * waves and starts the first one; StartWave, SpawnRandomEnemies and SpawnOneEnemy then place the
 * enemies, and Update retries those that could not be placed. Progress is driven by deaths:
 * UpdateRemainingEnemiesCount lowers currentWaveRemainingEnemies, and at zero it either announces
 * the end or launches SpawnNextWaveRoutine. The flag waiting_ marks the pause between waves, which
 * ends through the routine or the skip button, and both lead back to StartWave.
 */
#include "mission/wave_spawner.h"

#include <charconv>
#include <string>

#include "core/wave_plan.h"
#include "engine/debug.h"
#include "engine/math/math.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/level_section.h"
#include "mission/random_point_on_nav_mesh.h"
#include "mission/weapon_selection.h"
#include "util/screen_objects.h"

namespace fieldops {

namespace {

constexpr const char* kEnemiesPool = "EnemiesPool";
constexpr const char* kCompanionName = "GoodNPC";

/// Whether `variant` would drop the gun of `slot`.
bool DropsGun(const GameObject& variant, int slot) {
  // A variant without a damage record, a gun item or a DroppedGun component drops nothing, so it
  // counts as fitting whatever the player holds.
  const CharacterDamage* record = variant.GetComponent<CharacterDamage>();
  const GameObject* gun = record == nullptr ? nullptr : record->gunItem.get();
  const DroppedGun* dropped = gun == nullptr ? nullptr : gun->GetComponent<DroppedGun>();
  return dropped != nullptr && dropped->weaponNumber == slot;
}

using screen::SetShown;

}  // namespace

// --- Life ---

void WaveSpawner::OnEnable() {
  GameEvents::OnEnemyDiedEvent.Add(this, &WaveSpawner::UpdateRemainingEnemiesCount);
}

void WaveSpawner::OnDisable() {
  GameEvents::OnEnemyDiedEvent.Remove(this, &WaveSpawner::UpdateRemainingEnemiesCount);
  // The pending wave routine stops with the object; nothing is waiting any more.
  waiting_ = false;
}

void WaveSpawner::Update() {
  // The set-up runs in the first frame's Update, after every Start of that frame: the mission
  // manager's InitGameplay (section, navigation data, player, chosen level) has run by then.
  if (!setUp_) {
    SetUpMission();
    return;
  }
  // The inner loop stops at the first failure and keeps the rest owed: with 3 owed and one
  // success, 2 remain for the next attempt, retrySpawnInterval later.
  if (owedSpawns_ > 0 && Time::timeAsDouble() >= nextRetryAt_) {
    while (owedSpawns_ > 0 && SpawnOneEnemy()) --owedSpawns_;
    nextRetryAt_ = Time::timeAsDouble() + retrySpawnInterval;
  }
}

// --- Set-up ---

void WaveSpawner::SetUpMission() {
  if (setUp_) return;
  // Set before the work begins, so neither a later frame nor a direct call can add the skip
  // listener or spawn the first wave a second time.
  setUp_ = true;
  CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();

  if (mission != nullptr) weaponSelection = mission->gameplayUI.weaponSelection;
  if (WeaponSelection* selection = weaponSelection.get()) selection->InitializeWeaponSelection();

  weaponSwitcher = Object::FindObjectOfType<PlayerWeapons>();
  if (mission != nullptr) {
    levelDetails = mission->levelDetails;
    if (LevelSection* section = mission->GetCurrentLevelSection()) {
      randomPointOnNavMesh = section->randomPointOnNavMesh;
    }
  }
  // An empty record stands in when no level was supplied, because the lines below read
  // levelDetails without a null test.
  if (!levelDetails) levelDetails = std::make_shared<LevelDetails>();

  firstWaveEnemyCount = levelDetails->enemiesToSpawnAtLevelStart;
  BuildWavePlan();
  // Level numbers 0 and 1 play as one wave even if a plan was built; from 2 on the plan decides,
  // unless it is empty.
  const bool singleWave = levelDetails->levelNum < 2 || enemiesPerWaveList.empty();
  if (levelDetails->levelNum >= 2 && enemiesPerWaveList.empty()) {
    Debug::LogWarning("WaveSpawner: level " + std::to_string(levelDetails->levelNum) +
                      " has no wave plan; it plays as one wave of " +
                      std::to_string(firstWaveEnemyCount));
  }
  totalWaves = singleWave ? 1 : static_cast<int>(enemiesPerWaveList.size());
  currentWaveIndex = 0;
  // The counters are filled before StartWave places anyone, so a death is always counted against a
  // wave that is already set up.
  currentWaveRemainingEnemies = singleWave ? firstWaveEnemyCount : PlanEntry(currentWaveIndex);

  if (Button* skip = waveSpawnerUI.skipWaveButton.get()) {
    skip->onClick.AddListener(this, &WaveSpawner::SkipNextWaveWait);
  }
  if (mission != nullptr) mission->SetRemainingEnemies(firstWaveEnemyCount);
  StartWave(firstWaveEnemyCount);

  if (mission != nullptr && mission->gameSettings.spawnCompanionAI) {
    // A companion that cannot be placed is not owed: the result is ignored and no later attempt is
    // made, unlike for enemies.
    for (int i = 0; i < mission->gameSettings.companionNPCCount; ++i) SpawnCompanionAI();
  }
}

void WaveSpawner::BuildWavePlan() {
  const int target = levelDetails ? levelDetails->totalEnemiesToKill : 0;
  PlanWaves(firstWaveEnemyCount, target, nextWaveEnemiesIncrement, enemiesPerWaveList);
  // This is the number of planned waves times the increment, not a sum of wave sizes: 4 waves with
  // an increment of 2 give 8.
  enemiesPerWaveCount = static_cast<int>(enemiesPerWaveList.size()) * nextWaveEnemiesIncrement;
}

int WaveSpawner::PlanEntry(int index) const {
  // An index outside the plan yields 0 instead of reading past the list; this also covers an empty
  // plan.
  if (index < 0 || index >= static_cast<int>(enemiesPerWaveList.size())) return 0;
  return enemiesPerWaveList[static_cast<std::size_t>(index)];
}

// --- Deaths ---

void WaveSpawner::UpdateRemainingEnemiesCount(CharacterDamage& damageRecord) {
  (void)damageRecord;
  CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  // Traced with 3 waves: the last kill of wave 0 brings the count to 0, moves the index to 1 and
  // reports wave 1's size; the block at the end then loads that size and starts the wait. The last
  // kill of wave 2 moves the index to 3, which equals totalWaves, so the completion branch runs
  // instead. Later deaths find the count at 0 and change nothing.
  if (currentWaveRemainingEnemies > 0) {
    --currentWaveRemainingEnemies;
    if (currentWaveRemainingEnemies == 0 && currentWaveIndex < totalWaves) {
      ++currentWaveIndex;
      if (currentWaveIndex < totalWaves && mission != nullptr) {
        mission->SetRemainingEnemies(PlanEntry(currentWaveIndex));
      }
      // allWavesAnnounced_ limits the slow motion and the completion event to one time per
      // spawner.
      if (currentWaveIndex == totalWaves && !allWavesAnnounced_) {
        allWavesAnnounced_ = true;
        if (PlayerCharacter* player = PlayerCharacter::current()) {
          const float slowMo = mission != nullptr ? mission->gameSettings.levelCompleteSlowMoTime : 1.0f;
          player->StartSlowMotion(slowMo);
        }
        OnAllWavesCompleteEvent.Raise();
      }
    }
  }
  if (totalWaves >= 2 && currentWaveIndex < totalWaves && currentWaveRemainingEnemies == 0 &&
      !waiting_) {
    // The next wave's count is loaded now, before its enemies exist. Together with waiting_ it
    // keeps a further death from starting a second routine.
    currentWaveRemainingEnemies = PlanEntry(currentWaveIndex);
    waiting_ = true;
    StartCoroutine(SpawnNextWaveRoutine());
  }
}

// --- Spawning ---

void WaveSpawner::StartWave(int size) {
  SetShown(waveSpawnerUI.nextWaveUIParent, false);
  owedSpawns_ = 0;
  SpawnRandomEnemies(size);
}

void WaveSpawner::SpawnRandomEnemies(int totalEnemiesToSpawn) {
  for (int i = 0; i < totalEnemiesToSpawn; ++i) {
    // A failure does not end the loop: if 5 are asked for and 2 fail, 3 stand in the section and 2
    // are owed to Update.
    if (!SpawnOneEnemy()) ++owedSpawns_;
  }
  if (owedSpawns_ > 0) nextRetryAt_ = Time::timeAsDouble() + retrySpawnInterval;
}

GameObject* WaveSpawner::ChooseVariant() {
  const int count = static_cast<int>(enemiesList.size());
  // With no weapon switcher, -1 stands for no weapon in hand.
  const int held = weaponSwitcher ? weaponSwitcher->currentWeapon : -1;
  // The first pass only finds out whether a fitting variant exists, which the draw below needs in
  // order to end. If three variants drop slots 1, 3 and 3 while slot 3 is held, only the first can
  // be returned.
  bool anyOther = false;
  bool anyVariant = false;
  for (const Ref<GameObject>& v : enemiesList) {
    if (const GameObject* variant = v.get()) {
      anyVariant = true;
      if (!DropsGun(*variant, held)) anyOther = true;
    }
  }
  if (!anyVariant) {
    if (!warnedNoVariant_) Debug::LogError("WaveSpawner: enemiesList holds no enemy template");
    // One flag serves both messages, so a spawner logs at most one of them, once, however often
    // spawns are retried.
    warnedNoVariant_ = true;
    return nullptr;
  }
  if (!anyOther && !warnedNoVariant_) {
    Debug::LogWarning("WaveSpawner: every enemy variant drops the weapon in hand (slot " +
                      std::to_string(held) + "); spawning one anyway");
    warnedNoVariant_ = true;
  }
  // Drawn again until a variant fits; with at least one fitting variant this ends, and every
  // fitting variant is equally likely.
  for (;;) {
    GameObject* variant = enemiesList[static_cast<std::size_t>(Random::Range(0, count))].get();
    if (variant == nullptr) continue;
    if (!anyOther || !DropsGun(*variant, held)) return variant;
  }
}

bool WaveSpawner::SpawnOneEnemy() {
  GameObject* variant = ChooseVariant();
  RandomPointOnNavMesh* sampler = randomPointOnNavMesh.get();
  SpawnPool* pool = PoolManager::Get(kEnemiesPool);
  Vector3 point;
  // The order of the tests matters: RandomPoint is called last, after the sampler is known to
  // exist, and fills the point used by the spawn below.
  if (variant == nullptr || sampler == nullptr || pool == nullptr || !sampler->RandomPoint(point)) {
    return false;
  }
  Transform* enemy = pool->Spawn(*variant, point, Quaternion::identity(), &pool->group());
  if (enemy == nullptr) return false;
  if (const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get()) {
    if (OffScreenIndicator* marks = mission->gameplayUI.offScreenIndicator.get()) {
      marks->AddIndicator(enemy, 0);
    }
  }
  if (MiniMapItem* marker = enemy->gameObject().GetComponentInChildren<MiniMapItem>(true)) {
    marker->ShowItem();
  }
  return true;
}

bool WaveSpawner::SpawnCompanionAI() {
  RandomPointOnNavMesh* sampler = randomPointOnNavMesh.get();
  SpawnPool* pool = PoolManager::Get(kEnemiesPool);
  const GameObject* companion = companionNPC.get();
  Vector3 point;
  if (sampler == nullptr || pool == nullptr || companion == nullptr ||
      !sampler->RandomCompanionPoint(point)) {
    return false;
  }
  // Companions come from the same pool as the enemies and, unlike them, get no off-screen
  // indicator or minimap call here.
  Transform* spawned = pool->Spawn(*companion, point, Quaternion::identity(), &pool->group());
  if (spawned == nullptr) return false;
  spawned->gameObject().SetName(kCompanionName);
  return true;
}

Routine WaveSpawner::SpawnNextWaveRoutine() {
  SetShown(waveSpawnerUI.nextWaveUIParent, true);
  // Whole seconds left, counted down on the panel: 3, 2, 1.
  float left = kNextWaveDelay;
  while (left > 0.0f) {
    screen::SetNumber(waveSpawnerUI.remainingSecondsBeforeNextWaveText, Mathf::CeilToInt(left));
    // The last step shrinks to what is left, so a delay of 2.5 would show 3, 2, 1 and wait 1, 1
    // and 0.5 seconds.
    const float step = Mathf::Min(1.0f, left);
    co_await WaitForSeconds(step);
    left -= step;
  }
  // Cleared before the event and the spawn, so a skip pressed from here on is ignored and cannot
  // start the same wave again.
  waiting_ = false;
  if (currentWaveIndex >= 1) OnCurrentWaveCompleteEvent.Raise();
  StartWave(PlanEntry(currentWaveIndex));
}

void WaveSpawner::SkipNextWaveWait() {
  // Only a waiting wave can be started early; pressed at any other moment it would spawn a wave
  // that nobody counts, or read past the plan after the last wave.
  if (!waiting_) return;
  // Ends the count-down first; otherwise it would run out later and spawn this wave again.
  StopAllCoroutines();
  waiting_ = false;
  StartWave(PlanEntry(currentWaveIndex));
}

void WaveSpawner::ChangeTextureOfBodyMaterial() { OnCurrentWaveCompleteEvent.Raise(); }

}  // namespace fieldops

#pragma once
// The arena of one simulated mission second (60 frames of 1/60 s, 50 fixed steps): the mission
// manager, its clock and widgets, the section's navigation data and sampler, the player firing,
// and `enemies` enemies and 2 companions of the shooter kit fighting. The arena plays the part of
// the wave spawner and the enemy component: it keeps the enemy count up by spawning from
// "EnemiesPool" at the sampler's points, and raises the enemy-death notification when an enemy
// dies, so deaths and respawns go on in the steady state. BM_MissionSecond measures it natively;
// the WebAssembly build measures the same arena (src/web), so the two figures compare.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_events.h"
#include "engine/physics/box_collider.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/math/random.h"
#include "engine/physics/sphere_collider.h"
#include "engine/storage/storage.h"
#include "engine/widgets/text.h"
#include "engine/time/time.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/hit_zone.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/level_section.h"
#include "mission/random_point_on_nav_mesh.h"
#include "mission/time_manager.h"

namespace fieldops::bench {

namespace arena_detail {

/// A body part: passes every hit on to the character's damage record, as the game's hit zones do.
struct BenchZone : Component, HitZone {
  Ref<CharacterAI> ai;
  void ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                   Transform* attacker, bool isPlayer, bool isExplosion) override {
    if (CharacterDamage* r = ai ? ai->damageRecord() : nullptr) {
      r->ApplyDamage(damage, attackDirection, attackerPosition, attacker, isPlayer, isExplosion,
                     nullptr, 2.0f);
    }
  }
};

/// The enemy's death report, as the enemy component makes it.
struct BenchEnemy : Component {
  bool companion = false;
  void Awake() override {
    if (companion) return;
    if (CharacterDamage* record = GetComponent<CharacterDamage>()) {
      record->onDie.AddListener(this, [record] { GameEvents::OnEnemyDiedEvent.Raise(*record); });
    }
  }
};

/// Keeps `enemies` alive: one spawn per frame at the sampler's points while fewer are alive.
struct BenchSpawner : Component {
  int enemies = 20;
  int alive = 0;
  int deaths = 0;
  Ref<GameObject> enemyTemplate;
  Ref<RandomPointOnNavMesh> sampler;
  Ref<OffScreenIndicator> indicator;

  void OnEnable() override { GameEvents::OnEnemyDiedEvent.Add(this, &BenchSpawner::OnDied); }
  void OnDisable() override { GameEvents::OnEnemyDiedEvent.Remove(this, &BenchSpawner::OnDied); }
  void OnDied(CharacterDamage&) {
    --alive;
    ++deaths;
  }
  void Update() override {
    if (alive >= enemies) return;
    SpawnPool* pool = PoolManager::Get("EnemiesPool");
    Vector3 at;
    if (pool == nullptr || !sampler->RandomPoint(at)) return;
    Transform* t = pool->Spawn(*enemyTemplate, at, Quaternion::identity(), &pool->group());
    if (t == nullptr) return;
    ++alive;
    indicator->AddIndicator(t, 0);
    if (MiniMapItem* item = t->gameObject().GetComponentInChildren<MiniMapItem>()) item->ShowItem();
  }
};

inline GameObject& MakeSoldier(const char* name, bool companion) {
  GameObject& t = GameObject::CreateTemplate(name);
  CharacterAI& ai = t.AddComponent<CharacterAI>();
  ai.followOnUse = companion;
  CharacterDamage& record = t.AddComponent<CharacterDamage>();
  record.bodyStayTime = 2.0f;
  // Light soldiers, so that deaths and respawns keep coming in the steady state.
  record.maxHitPoints = record.hitPoints = 40.0f;
  t.AddComponent<BenchEnemy>().companion = companion;
  GameObject& body = GameObject::Create("Body", &t.transform());
  body.SetTag("Flesh");
  body.transform().SetLocalPosition({0, 1, 0});
  body.AddComponent<BoxCollider>(Vector3{0.6f, 1.8f, 0.6f});
  body.AddComponent<BenchZone>().ai = &ai;
  if (!companion) GameObject::Create("Marker", &t.transform()).AddComponent<MiniMapItem>();
  return t;
}

}  // namespace arena_detail

class MissionSecondArena {
 public:
  /// Builds the arena and plays it warm (fights going, every list at its size).
  explicit MissionSecondArena(int enemies)
      : dataFolder_(std::filesystem::temp_directory_path() / "fieldops_mission_bench") {
    using namespace arena_detail;
    Storage::SetPersistentDataPath(dataFolder_.string());
    NavMesh::RemoveAllData();
    ShooterHooks::Reset();
    Random::InitState(Random::kDefaultSeed);
    engine_ = std::make_unique<Engine>();
    floor_ = std::make_unique<NavMeshData>();
    floor_->AddQuad({-150, 0, -150}, {-150, 0, 150}, {150, 0, 150}, {150, 0, -150});

    // The player: invulnerable here, so the mission never ends while it is measured.
    GameObject& playerObject = GameObject::Create("Player");
    playerObject.transform().SetPosition({0, 1, 0});
    InputControl& input = playerObject.AddComponent<InputControl>();
    playerObject.AddComponent<SphereCollider>(0.5f);
    PlayerCharacter& player = playerObject.AddComponent<PlayerCharacter>();
    player.maximumHitPoints = player.hitPoints = 1e30f;
    GameObject& eye = GameObject::Create("Eye", &playerObject.transform());
    eye.transform().SetLocalPosition({0, 0.6f, 0});
    player.cameraTransform = &eye.transform();
    PlayerWeapons& weapons = GameObject::Create("Weapons", &eye.transform()).AddComponent<PlayerWeapons>();
    weapons.weaponOrder.resize(4);
    GameObject& rifleObject = GameObject::Create("Rifle", &weapons.transform());
    WeaponBehavior& rifle = rifleObject.AddComponent<WeaponBehavior>();
    rifle.ammo = 1 << 30;
    weapons.weaponOrder[3] = &rifleObject;
    weapons.firstWeapon = weapons.currentWeapon = 3;
    input.fireHold = true;
    input.rawLookX = 0.5f;  // the player turns slowly, sweeping the arena

    GameObject& sectionObject = GameObject::Create("Section0");
    sectionObject.SetActive(false);
    LevelSection& section = sectionObject.AddComponent<LevelSection>();
    RandomPointOnNavMesh& sampler = sectionObject.AddComponent<RandomPointOnNavMesh>();
    section.randomPointOnNavMesh = &sampler;

    GameObject& hud = GameObject::Create("HUD");
    OffScreenIndicator& indicator = hud.AddComponent<OffScreenIndicator>();
    indicator.viewTransform = &eye.transform();
    MiniMap& map = hud.AddComponent<MiniMap>();
    map.SetTarget(&playerObject);

    GameObject& clockObject = GameObject::Create("TimeManager");
    clock_ = &clockObject.AddComponent<TimeManager>();
    clock_->timeText = &GameObject::Create("ClockText", &hud.transform()).AddComponent<Text>();

    GameObject& managerObject = GameObject::Create("GameManager");
    mission_ = &managerObject.AddComponent<CounterTerroristGameManager>();
    mission_->gameSettings.enableTesting = true;  // its own record: no game manager needed
    mission_->levelDetails->totalEnemiesToKill = 1 << 30;
    mission_->sceneSettings.navMeshData = floor_.get();
    mission_->player = &playerObject;
    mission_->sectionsList.emplace_back(&sectionObject);
    mission_->gameplayUI.totalEnemiesText = &GameObject::Create("Enemies", &hud.transform()).AddComponent<Text>();
    mission_->gameplayUI.offScreenIndicator = &indicator;

    GameObject& soldier = MakeSoldier("Soldier", false);
    GameObject& companion = MakeSoldier("GoodNPC", true);
    SpawnPool& pool = GameObject::Create("EnemiesPool").AddComponent<SpawnPool>();
    pool.AddPrefab(soldier, 2 * enemies + 8);
    pool.AddPrefab(companion, 2);

    spawner_ = &GameObject::Create("Spawner").AddComponent<BenchSpawner>();
    spawner_->enemies = enemies;
    spawner_->enemyTemplate = &soldier;
    spawner_->sampler = &sampler;
    spawner_->indicator = &indicator;

    spawner_->SetEnabled(false);
    engine_->Step(1.0 / 60.0);  // the mission starts: section, navigation data, player placed
    // Hand out every pooled copy and let them all die at once, as a mission's waves would over
    // time: every copy has woken, and the routine pool has a frame for every body that can lie
    // at the same time, so neither grows while the frame is measured.
    std::vector<Transform*> woken;
    while (Transform* t = pool.Spawn(soldier, {0, 0, 80}, Quaternion::identity())) woken.push_back(t);
    for (Transform* t : woken) t->gameObject().GetComponent<CharacterDamage>()->Die();
    for (int frame = 0; frame < 180; ++frame) engine_->Step(1.0 / 60.0);
    spawner_->SetEnabled(true);
    for (int i = 0; i < 2; ++i) {
      Vector3 at;
      if (sampler.RandomCompanionPoint(at)) pool.Spawn(companion, at, Quaternion::identity())->gameObject().SetName("GoodNPC");
    }
    for (int s = 0; s < 30; ++s) Second();  // warm: fights going, lists at size
  }

  ~MissionSecondArena() {
    // As the benchmark's locals went: the navigation data before the engine.
    floor_.reset();
    engine_.reset();
    GameEvents::OnEnemyDiedEvent.Clear();
    ShooterHooks::Reset();
    NavMesh::RemoveAllData();
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
  }
  MissionSecondArena(const MissionSecondArena&) = delete;
  MissionSecondArena& operator=(const MissionSecondArena&) = delete;

  /// One simulated second.
  void Second() {
    clock_->levelTime = 600.0f;  // the clock never runs out while measured
    for (int frame = 0; frame < 60; ++frame) engine_->Step(1.0 / 60.0);
  }

  /// Why the arena cannot be measured (the mission ended); empty while it runs.
  std::string error() const {
    return mission_->outcome() == CounterTerroristGameManager::Outcome::Running ? std::string()
                                                                                : "the mission ended while it was measured";
  }
  int deaths() const { return spawner_->deaths; }
  int alive() const { return spawner_->alive; }
  int kills() const { return mission_->totalKills; }

 private:
  std::filesystem::path dataFolder_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<NavMeshData> floor_;
  TimeManager* clock_ = nullptr;
  CounterTerroristGameManager* mission_ = nullptr;
  arena_detail::BenchSpawner* spawner_ = nullptr;
};

}  // namespace fieldops::bench

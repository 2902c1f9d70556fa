// One simulated second of a mission with real waves (60 frames of 1/60 s, 50 fixed steps): the
// mission manager and its clock, the wave spawner spawning waves of `range(0)` enemies three
// seconds after each wave is wiped out, 2 companions, the player firing, enemies with their
// hit zones (headshots included), deaths that drop guns and roll for drops, the player's trigger
// picking up every drop and dropped gun (gun pick-ups switch the weapon in hand through the
// weapon buttons and show their inventory entry), the pickup notices, the enemy looks and the
// mission widgets. Reports time and heap allocations per simulated second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "core/game_events.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/box_collider.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/appearance/material.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/math/random.h"
#include "engine/physics/sphere_collider.h"
#include "engine/appearance/sprite.h"
#include "engine/storage/storage.h"
#include "engine/widgets/text.h"
#include "engine/appearance/texture.h"
#include "engine/time/time.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/clip_player.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/dropped_gun_pool.h"
#include "kits/shooter/health_text.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/item_spin.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/weapon_behavior.h"
#include "kits/tween/tween_animation.h"
#include "mission/change_enemy_materials.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/enemy.h"
#include "mission/enemy_pickup.h"
#include "mission/grenade_counter.h"
#include "mission/health_bar.h"
#include "mission/level_section.h"
#include "mission/location_damage.h"
#include "mission/pick_up_ui_item.h"
#include "mission/pickup_ui_script.h"
#include "mission/player_trigger_script.h"
#include "mission/random_point_on_nav_mesh.h"
#include "mission/scope.h"
#include "mission/strafe_tween.h"
#include "mission/time_manager.h"
#include "mission/wave_spawner.h"
#include "mission/weapon_inventory.h"
#include "mission/weapon_selection.h"

namespace fieldops {
namespace {

// Builds a whole mission by hand, from templates and pools to widgets, manager and spawner, then
// drives it through one Engine in steps of 1/60 s. The helpers make inert templates, the pools are
// filled from them, and the manager, spawner and player trigger share the same section, weapon
// buttons and profile. Order matters: the pools exist before the first step, that step starts the
// mission, every pooled soldier is used once, and only then is the spawner switched on. The counts
// are taken as differences from values read after the warm-up, so setup work stays out of the
// rates.
constexpr int kSlots = 7;

// File-wide because the two handlers below are plain functions with no object to count in. They
// keep their values between runs of the benchmark function, which the library may call several
// times, so they are set to zero just before measuring.
int gunsPicked = 0;
int dropsCollected = 0;
void CountGun(int) { ++gunsPicked; }
void CountDrop(EnemyDeathPickupType, int) { ++dropsCollected; }

// Owns what the mission's objects point at by raw address: the floor, profile, catalogue, pictures
// and skins. Sprites and textures sit behind unique_ptr so that their addresses hold when the
// vectors grow.
struct Assets {
  NavMeshData floor;
  GlobalGameDataAsset profile;
  WeaponDataAsset catalogue;
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<std::unique_ptr<Texture>> skins;
  Material enemyMaterial{"EnemyBody"};
  AudioClip headShot{"HeadShot", 0.5f};
};

// A template for the gun a soldier leaves behind; `slot` is the index in the player's weapon order
// that the pick-up refers to. The spin starts disabled, and the collider is a trigger, so the item
// can be touched without blocking anyone.
GameObject& MakeGunItem(const char* name, int slot) {
  GameObject& item = GameObject::CreateTemplate(name);
  item.AddComponent<DroppedGun>().weaponNumber = slot;
  item.AddComponent<ItemSpin>().SetEnabled(false);
  item.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
  return item;
}

// Builds one soldier template. The body and head zones both point at the same CharacterAI, so hits
// on either part belong to one character. `companion` sets followOnUse and leaves out the minimap
// marker. The gun and the clip are kept by address and must outlive every copy.
GameObject& MakeSoldier(const char* name, GameObject& gun, bool companion, AudioClip& headShot) {
  GameObject& t = GameObject::CreateTemplate(name);
  CharacterAI& ai = t.AddComponent<CharacterAI>();
  ai.followOnUse = companion;
  CharacterDamage& record = t.AddComponent<CharacterDamage>();
  record.gunItem = &gun;
  // The body lies for two seconds, so dead copies are still out of the pool while the next ones
  // are needed. The pool sizes and the 240-frame wait further down both depend on this value.
  record.bodyStayTime = 2.0f;
  // Light soldiers, so that waves end and new ones come in the steady state.
  record.maxHitPoints = record.hitPoints = 40.0f;
  t.AddComponent<Enemy>();
  if (!companion) GameObject::Create("Marker", &t.transform()).AddComponent<MiniMapItem>();
  GameObject& body = GameObject::Create("Body", &t.transform());
  body.SetTag("Flesh");
  body.transform().SetLocalPosition({0, 0.9f, 0});
  body.AddComponent<BoxCollider>(Vector3{0.6f, 1.4f, 0.6f});
  body.AddComponent<LocationDamage>().AIComponent = &ai;
  GameObject& head = GameObject::Create("Head", &t.transform());
  head.SetTag("Flesh");
  head.transform().SetLocalPosition({0, 1.8f, 0});  // at the eyes' height: headshots happen
  head.AddComponent<SphereCollider>(0.25f);
  LocationDamage& headZone = head.AddComponent<LocationDamage>();
  headZone.AIComponent = &ai;
  headZone.damageMultiplier = 2.0f;
  headZone.headShot = &headShot;
  return t;
}

// Each call builds a new mission, warms it up, times it and clears the process-wide state again,
// because the library may call it repeatedly with different iteration counts. Only the range-for
// over `state` is timed.
void BM_MissionWavesSecond(benchmark::State& state) {
  const auto dataFolder = std::filesystem::temp_directory_path() / "fieldops_mission_waves_bench";
  Storage::SetPersistentDataPath(dataFolder.string());
  NavMesh::RemoveAllData();
  ShooterHooks::Reset();
  // A fixed seed makes every call start from the same random sequence, so figures from separate
  // runs can be compared.
  Random::InitState(Random::kDefaultSeed);
  // Remembered so that the last lines can put the caller's setting back rather than assume it was
  // on.
  const bool console = Debug::consoleOutput();
  Debug::SetConsoleOutput(false);
  const int enemies = static_cast<int>(state.range(0));
  {
    // The inner block bounds the life of the engine and everything in it. The assets are declared
    // second and so are destroyed first, and both are gone before the global lists are cleared
    // below.
    Engine engine;
    Assets assets;
    assets.floor.AddQuad({-150, 0, -150}, {-150, 0, 150}, {150, 0, 150}, {150, 0, -150});
    for (int n = 1; n <= kSlots; ++n) {
      assets.sprites.push_back(std::make_unique<Sprite>("Weapon" + std::to_string(n)));
    }
    // Weapon IDs run from 2 to 5, one behind their catalogue index by two. For k = 3 the weapon is
    // ID 5, named GUN5, locked, and its picture is sprites[4], which is named Weapon5, so name, ID
    // and picture agree.
    for (int k = 0; k < 4; ++k) {
      auto w = std::make_shared<Weapon>();
      w->weaponID = k + 2;
      w->weaponName = "GUN" + std::to_string(k + 2);
      w->locked = k > 1;
      // The settings are filled with a default value first, because the lines after this one write
      // through the arrow and need something there.
      w->weaponUpgradeSettings = WeaponUpgradeSettings{};
      w->weaponUpgradeSettings->damage = 34.4f;
      w->weaponUpgradeSettings->force = 5.0f;
      w->weaponUpgradeSettings->range = 150.0f;
      w->weaponUpgradeSettings->fireRate = 8.333333f;  // shots per second: 0.12 s between shots
      assets.catalogue.weapons.push_back(w);
      assets.catalogue.weaponSprites.emplace_back(assets.sprites[static_cast<std::size_t>(k + 1)].get());
    }
    for (int k = 0; k < 4; ++k) assets.skins.push_back(std::make_unique<Texture>("Skin" + std::to_string(k)));

    // The game manager that survives scenes, with the profile (drop templates) and catalogue.
    GameObject& gameObject = GameObject::Create("GlobalGameManager");
    // Switched off while its fields are filled, so the component comes to life with the profile,
    // catalogue and equipped weapon already in place. The section, enemy looks and wave spawner
    // are built inactive too.
    gameObject.SetActive(false);
    GlobalGameManager& game = gameObject.AddComponent<GlobalGameManager>();
    game.globalData = &assets.profile;
    game.weaponData = &assets.catalogue;
    game.equippedWeapon = assets.catalogue.weapons[3];  // slot 5
    gameObject.SetActive(true);

    // Templates: two variants dropping the guns of slots 5 and 6, a companion, four drops, a notice.
    GameObject& gun5 = MakeGunItem("GunItem5", 5);
    GameObject& gun6 = MakeGunItem("GunItem6", 6);
    GameObject& soldier5 = MakeSoldier("Soldier5", gun5, false, assets.headShot);
    GameObject& soldier6 = MakeSoldier("Soldier6", gun6, false, assets.headShot);
    GameObject& companion = MakeSoldier("Companion", gun5, true, assets.headShot);
    const EnemyDeathPickupType kinds[] = {EnemyDeathPickupType::COINS, EnemyDeathPickupType::HEALTH,
                                          EnemyDeathPickupType::AMMO, EnemyDeathPickupType::AMMO};
    std::vector<GameObject*> drops;
    // Each template goes into two lists: the profile's Pickups, which is where deaths find what to
    // drop, and `drops`, from which the pickups pool is filled later. A drop missing from the
    // second would have no pooled copies.
    for (EnemyDeathPickupType kind : kinds) {
      GameObject& t = GameObject::CreateTemplate("Drop");
      t.AddComponent<SphereCollider>(0.6f).SetIsTrigger(true);
      EnemyPickup& drop = t.AddComponent<EnemyPickup>();
      drop.pickupType = kind;
      drop.pickup = &t;
      drop.particles = &GameObject::Create("Particles", &t.transform());
      assets.profile.Pickups.emplace_back(&t);
      drops.push_back(&t);
    }
    GameObject& notice = GameObject::CreateTemplate("Notice");
    PickUpUIItem& noticeItem = notice.AddComponent<PickUpUIItem>();
    noticeItem.pickupImage = &GameObject::Create("Icon", &notice.transform()).AddComponent<Image>();
    noticeItem.pickupText = &GameObject::Create("Label", &notice.transform()).AddComponent<Text>();

    // The player: invulnerable, so the mission never ends while it is measured. Enemies walk up to
    // their stop distance (10 units) and mostly die there, so the player's trigger reaches the
    // drops and dropped guns they leave.
    GameObject& playerObject = GameObject::Create("Player");
    playerObject.transform().SetPosition({0, 1, 0});
    InputControl& input = playerObject.AddComponent<InputControl>();
    playerObject.AddComponent<SphereCollider>(0.5f);
    // A second, larger sphere beside the solid one. Its radius of 12 reaches two units past the
    // enemies' stop distance of 10, so what falls there is inside it without the player having to
    // move.
    playerObject.AddComponent<SphereCollider>(12.0f).SetIsTrigger(true);
    PlayerCharacter& player = playerObject.AddComponent<PlayerCharacter>();
    // At 1e30 neighbouring float values lie about 7.6e22 apart, so subtracting any ordinary damage
    // leaves the number as it was.
    player.maximumHitPoints = player.hitPoints = 1e30f;
    GameObject& eye = GameObject::Create("Eye", &playerObject.transform());
    eye.transform().SetLocalPosition({0, 0.6f, 0});
    player.cameraTransform = &eye.transform();
    PlayerWeapons& weapons = GameObject::Create("Weapons", &eye.transform()).AddComponent<PlayerWeapons>();
    weapons.weaponOrder.resize(kSlots);
    // Slots 0, 1 and 4 stay empty. Slots 5 and 6 must be here because the soldiers drop those
    // guns, and a pick-up can only switch to a weapon the player carries.
    for (int slot : {2, 3, 5, 6}) {
      GameObject& g = GameObject::Create("Gun" + std::to_string(slot), &weapons.transform());
      WeaponBehavior& w = g.AddComponent<WeaponBehavior>();
      w.ammo = 1 << 30;
      w.canZoom = false;
      weapons.weaponOrder[static_cast<std::size_t>(slot)] = &g;
    }
    // Slot 3 is filled above and is neither of the dropped guns, so the first pick-up asks for a
    // different weapon.
    weapons.firstWeapon = weapons.currentWeapon = 3;
    // Held outside weaponOrder and reached through grenadeWeapon; the grenade counter widget below
    // reads this same object.
    GameObject& grenadeObject = GameObject::Create("Grenade", &weapons.transform());
    WeaponBehavior& grenade = grenadeObject.AddComponent<WeaponBehavior>();
    grenade.offhandGrenade = true;
    grenade.fireMode = WeaponBehavior::FireMode::Explosive;
    weapons.grenadeWeapon = &grenade;
    // The trigger is held for the whole run, so firing never waits for input.
    input.fireHold = true;
    input.rawLookX = 0.5f;  // the player turns slowly, sweeping the arena
    input.moveX = 0.0f;

    GameObject& sectionObject = GameObject::Create("Section0");
    sectionObject.SetActive(false);
    LevelSection& section = sectionObject.AddComponent<LevelSection>();
    RandomPointOnNavMesh& sampler = sectionObject.AddComponent<RandomPointOnNavMesh>();
    section.randomPointOnNavMesh = &sampler;

    GameObject& hud = GameObject::Create("HUD");
    OffScreenIndicator& indicator = hud.AddComponent<OffScreenIndicator>();
    indicator.viewTransform = &eye.transform();
    hud.AddComponent<MiniMap>().SetTarget(&playerObject);

    GameObject& clockObject = GameObject::Create("TimeManager");
    TimeManager& clock = clockObject.AddComponent<TimeManager>();
    clock.timeText = &GameObject::Create("ClockText", &hud.transform()).AddComponent<Text>();

    // The weapon buttons and the inventory.
    GameObject& buttons = GameObject::Create("WeaponButtons", &hud.transform());
    WeaponSelection& selection = buttons.AddComponent<WeaponSelection>();
    // This must stay a reference: a copy would take all the assignments below and leave the
    // component's own settings empty.
    WeaponSelectionUIGP& ui = selection.weaponSelectionUI;
    for (const auto& s : assets.sprites) ui.weaponSprites.emplace_back(s.get());
    ui.primaryWeaponImage = &GameObject::Create("Primary", &buttons.transform()).AddComponent<Image>();
    ui.primaryWeaponImage->SetSprite(assets.sprites[1].get());
    GameObject& backup = GameObject::Create("Backup", &buttons.transform());
    ui.backupWeaponImage = &backup.AddComponent<Image>();
    ui.backupWeaponImage->SetSprite(assets.sprites[1].get());
    ui.backupWeaponButton = &backup.AddComponent<Button>();
    GameObject& secondary = GameObject::Create("Secondary", &buttons.transform());
    ui.secondaryWeaponImage = &secondary.AddComponent<Image>();
    ui.secondaryWeaponButton = &secondary.AddComponent<Button>();
    GameObject& inventoryObject = GameObject::Create("Inventory", &hud.transform());
    WeaponInventory& inventory = inventoryObject.AddComponent<WeaponInventory>();
    GameObject& itemTemplate = GameObject::CreateTemplate("InventoryItem");
    WeaponItem& item = itemTemplate.AddComponent<WeaponItem>();
    itemTemplate.AddComponent<Button>();
    item.weaponName = &GameObject::Create("Name", &itemTemplate.transform()).AddComponent<Text>();
    item.weaponSprite = &GameObject::Create("Picture", &itemTemplate.transform()).AddComponent<Image>();
    inventory.itemTemplate = &item;
    inventory.itemContainer = &inventoryObject;

    // The widgets.
    GameObject& bar = GameObject::Create("HealthBar", &hud.transform());
    bar.AddComponent<Image>();
    // The right side of an assignment is evaluated first, so the HealthText is added to the bar
    // before the HealthImage that refers to it.
    bar.AddComponent<HealthImage>().healthText = &bar.AddComponent<HealthText>();
    GameObject& grenades = GameObject::Create("GrenadeCount", &hud.transform());
    grenades.AddComponent<Text>();
    grenades.AddComponent<GrenadeCountText>().grenadeWeapon = &grenade;
    GameObject& scopeObject = GameObject::Create("Scope", &hud.transform());
    EnableScopeImageIfSniperZoomed& scope = scopeObject.AddComponent<EnableScopeImageIfSniperZoomed>();
    GameObject& scopeImage = GameObject::Create("ScopeImage", &scopeObject.transform());
    scopeImage.SetActive(false);
    scope.objectsToToggleList = {{&scopeImage}};
    GameObject& sway = GameObject::Create("Sway", &hud.transform());
    sway.AddComponent<TweenAnimation>().loops = -1;
    // This object has its own InputControl, separate from the player's. The strafe animation gets
    // a steady sideways input of 0.3 while the player's moveX stays at zero.
    sway.AddComponent<InputControl>().moveX = 0.3f;
    sway.AddComponent<PlayerStrafeScript>();
    GameObject& looksObject = GameObject::Create("EnemyLooks");
    looksObject.SetActive(false);
    ChangeEnemyMaterials& looks = looksObject.AddComponent<ChangeEnemyMaterials>();
    looks.enemyMaterial = &assets.enemyMaterial;
    for (const auto& t : assets.skins) looks.materialAlbedos.emplace_back(t.get());
    looksObject.SetActive(true);

    GameObject& managerObject = GameObject::Create("GameManager");
    CounterTerroristGameManager& mission = managerObject.AddComponent<CounterTerroristGameManager>();
    mission.gameSettings.enableTesting = true;  // its own record
    LevelDetails& level = *mission.levelDetails;
    level.levelNum = 2;
    level.enemiesToSpawnAtLevelStart = enemies;
    // For 20 enemies this is 400,000 kills, or 20,000 full waves, and it still fits an int.
    level.totalEnemiesToKill = enemies * 20000;  // waves without end while measured
    mission.sceneSettings.navMeshData = &assets.floor;
    mission.player = &playerObject;
    mission.sectionsList.emplace_back(&sectionObject);
    mission.gameplayUI.totalEnemiesText = &GameObject::Create("Enemies", &hud.transform()).AddComponent<Text>();
    mission.gameplayUI.offScreenIndicator = &indicator;
    mission.gameplayUI.weaponSelection = &selection;
    mission.gameplayUI.weaponInventory = &inventoryObject;

    PlayerTriggerScript& trigger = playerObject.AddComponent<PlayerTriggerScript>();
    trigger.weaponSelection = &selection;

    // Pools, filled before the first frame.
    SpawnPool& pool = GameObject::Create("EnemiesPool").AddComponent<SpawnPool>();
    // For 20 enemies this gives 48 copies of each variant, 96 in all, against a wave of 20, which
    // leaves room for bodies still lying. No recycling is asked for here: the loop that hands out
    // every copy ends only when Spawn returns null.
    pool.AddPrefab(soldier5, 2 * enemies + 8);
    pool.AddPrefab(soldier6, 2 * enemies + 8);
    pool.AddPrefab(companion, 2);
    SpawnPool& pickups = GameObject::Create("PickupsPool").AddComponent<SpawnPool>();
    // With 20 enemies there are 40 copies of each drop. When all are out the oldest is reused, so
    // uncollected drops cannot exhaust the pool or make it grow.
    for (GameObject* d : drops) pickups.AddPrefab(*d, 2 * enemies, SpawnPool::WhenFull::RecycleOldest);
    pickups.AddPrefab(notice, 16, SpawnPool::WhenFull::RecycleOldest);
    // The kit's own sizing: a few copies of each gun, the oldest taken up again.
    GameObject::Create("DroppedGuns").AddComponent<DroppedGunPool>();
    GameObject& noticesObject = GameObject::Create("Notices", &hud.transform());
    PickupUIScript& notices = noticesObject.AddComponent<PickupUIScript>();
    notices.pickupUI.pickupUIParent = &noticesObject.transform();
    notices.pickupUI.pickupUITemplate = &noticeItem;
    for (int k = 0; k < 4; ++k) notices.pickupUI.pickUpSprites.emplace_back(assets.sprites[0].get());
    ClipPlayer::Prewarm();

    GameObject& spawnerObject = GameObject::Create("WaveSpawner");
    // Kept inactive until the pools have been emptied and refilled, so that no wave takes copies
    // during that step.
    spawnerObject.SetActive(false);
    WaveSpawner& spawner = spawnerObject.AddComponent<WaveSpawner>();
    spawner.enemiesList = {&soldier5, &soldier6};
    spawner.companionNPC = &companion;
    // Every wave keeps the size given by `enemies`. A growing wave would make later seconds
    // heavier than earlier ones, and the result would depend on the iteration count.
    spawner.nextWaveEnemiesIncrement = 0;

    engine.Step(1.0 / 60.0);  // the mission starts: section, navigation data, player placed
    // Hand out every pooled copy and let them all die at once, as a mission's waves would over
    // time: every copy has woken (and bound its death listener), drops, notices and dropped guns
    // have all been used, and the routine pool has a frame for every body that can lie at once.
    for (GameObject* variant : {&soldier5, &soldier6}) {
      // All copies are collected before any is killed, so all 48 of a variant are out at the same
      // moment. The damage record is used without a null check, which holds because MakeSoldier
      // adds one to every template.
      std::vector<Transform*> woken;
      while (Transform* t = pool.Spawn(*variant, {0, 0, 80}, Quaternion::identity())) woken.push_back(t);
      for (Transform* t : woken) t->gameObject().GetComponent<CharacterDamage>()->Die();
    }
    // 240 frames are four simulated seconds, twice the bodies' stay time, so the bodies are
    // cleared away before the waves begin.
    for (int frame = 0; frame < 240; ++frame) engine.Step(1.0 / 60.0);
    spawnerObject.SetActive(true);

    int waves = 0;
    // Warm-up and measurement share this lambda, so both do the same work. The clock is set back
    // once per second, so it can lose about one second at most before the next reset.
    auto simulatedSecond = [&] {
      clock.levelTime = 600.0f;  // the clock never runs out while measured
      for (int frame = 0; frame < 60; ++frame) engine.Step(1.0 / 60.0);
    };
    for (int s = 0; s < 40; ++s) simulatedSecond();  // warm: waves going, lists at size

    // Added after the warm-up and before the allocation count is read, so the listeners' own
    // memory is not charged to the measured frames.
    GameEvents::OnWeaponPickedEvent.Add(&CountGun);
    GameEvents::OnEnemyDeathObjectPickupEvent.Add(&CountDrop);
    gunsPicked = dropsCollected = 0;
    // The warm-up has already raised kills, waves and coins; these starting values are subtracted
    // later so that only the timed seconds count.
    const int killsBefore = mission.totalKills;
    const int wavesBefore = spawner.currentWaveIndex;
    const int coinsBefore = assets.profile.coins;
    // Read last, directly before the timed loop; anything allocated between this line and the loop
    // would show up in the result.
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) simulatedSecond();
    // One iteration is one simulated second, so dividing by the iterations gives a rate per
    // simulated second, not per wall second: 30 kills in 10 iterations are reported as 3.
    const double seconds = static_cast<double>(state.iterations());
    waves = spawner.currentWaveIndex - wavesBefore;
    // This counter comes first on purpose of order: storing a counter can allocate, and any stored
    // earlier would be added to the figure. The right side is evaluated before the entry for this
    // one is created.
    state.counters["allocs/second"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / seconds);
    state.counters["kills/second"] =
        benchmark::Counter(static_cast<double>(mission.totalKills - killsBefore) / seconds);
    state.counters["waves/second"] = benchmark::Counter(static_cast<double>(waves) / seconds);
    state.counters["coins/second"] =
        benchmark::Counter(static_cast<double>(assets.profile.coins - coinsBefore) / seconds);
    // A total since the mission began, warm-up included, unlike the rates around it.
    state.counters["headshots"] = static_cast<double>(mission.totalHeadShots);
    state.counters["guns picked/second"] = benchmark::Counter(gunsPicked / seconds);
    state.counters["drops picked/second"] = benchmark::Counter(dropsCollected / seconds);
    // Checked inside the block, while the mission still exists. A mission that ended would have
    // spent part of the time idle, so the run is reported as an error.
    if (mission.outcome() != CounterTerroristGameManager::Outcome::Running) {
      state.SkipWithError("the mission ended while it was measured");
    }
  }
  // The two counting functions are never removed one by one. Clearing the events here keeps a
  // repeated call from registering them on top of the old ones and counting each pick-up twice.
  GameEvents::ClearAll();
  GameEvents::OnEnemyDiedEvent.Clear();
  ShooterHooks::Reset();
  NavMesh::RemoveAllData();
  Debug::SetConsoleOutput(console);
  // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
  // be deleted does not end the benchmark run.
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder, ignored);
}
// The argument is the wave size, and the pool sizes and kill target are computed from it, so
// another size can be added here without touching the setup.
BENCHMARK(BM_MissionWavesSecond)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fieldops

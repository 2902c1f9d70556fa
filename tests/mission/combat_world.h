/*
 * Builds a small but complete fight in code and gives tests the handles to steer it. The
 * constructor makes what must exist before the mission loads: sprites, the weapon catalogue and
 * the templates for guns, soldiers, drops and notices. StartCombat then loads the scene, writes
 * the plan into the level record and builds the player's rack, pools, UI and spawner around those
 * templates. From there a test finds characters with LiveEnemies, hits them through their damage
 * zones, and reads the results from the pools and from the event tally. Pool sizes and the
 * equipped weapon are read during StartCombat, so they have to be set before it.
 */
#pragma once
// The mission world of mission_scene.h with the fighting added: after the mission scene has
// loaded, StartCombat puts the player's weapons and trigger on the player, fills "EnemiesPool"
// (two enemy variants, dropping the guns of slots 5 and 6, and a companion), "PickupsPool" (the
// profile's four drop templates: coins, health, two ammunition) and the kit's dropped-gun pool,
// and adds the weapon buttons, the inventory, the pickup notices and the wave spawner. The wave
// spawner sets the mission up on the next frame, as it does in the game.
//
// Enemies stand still and never shoot (walk speed and attack range 0), so a test decides every
// death; Kill() lands a player hit on a body part.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/widgets/image.h"
#include "engine/appearance/sprite.h"
#include "engine/widgets/toggle.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/dropped_gun_pool.h"
#include "kits/shooter/item_spin.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/enemy.h"
#include "mission/enemy_pickup.h"
#include "mission/location_damage.h"
#include "mission/mission_scene.h"
#include "mission/pick_up_ui_item.h"
#include "mission/pickup_ui_script.h"
#include "mission/player_trigger_script.h"
#include "mission/wave_spawner.h"
#include "mission/weapon_inventory.h"
#include "mission/weapon_selection.h"

namespace fieldops::testing {

/// The level the wave spawner plans from.
struct WavePlan {
  // Also opens the levels up to the next one: StartCombat sets unlockedLevels to levelNum + 1, so
  // 2 gives 3.
  int levelNum = 2;
  int totalEnemiesToKill = 11;
  int enemiesToSpawnAtLevelStart = 5;
  // Goes to the spawner's nextWaveEnemiesIncrement, while the two enemy counts above go into the
  // level record.
  int increment = 1;
};

/// Counts the mission's game events while it lives (one at a time).
class EventTally {
 public:
  // Static because the handlers are plain functions without an object to count into. Two tallies
  // alive together would share these counters, and the second would reset them.
  static inline int waveComplete = 0;
  static inline int allWavesComplete = 0;
  static inline int headShots = 0;
  static inline int deaths = 0;
  static inline int weaponsPicked = 0;
  static inline int lastWeaponPicked = -1;

  // Static counters keep their values from one test to the next, so they are zeroed before the
  // handlers are added.
  EventTally() {
    waveComplete = allWavesComplete = headShots = deaths = weaponsPicked = 0;
    lastWeaponPicked = -1;
    GameEvents::OnCurrentWaveCompleteEvent.Add(&WaveComplete);
    GameEvents::OnAllWavesCompleteEvent.Add(&AllComplete);
    GameEvents::OnHeadShotEvent.Add(&HeadShot);
    GameEvents::OnEnemyDiedEvent.Add(&Died);
    GameEvents::OnWeaponPickedEvent.Add(&Picked);
  }
  ~EventTally() {
    GameEvents::OnCurrentWaveCompleteEvent.Remove(&WaveComplete);
    GameEvents::OnAllWavesCompleteEvent.Remove(&AllComplete);
    GameEvents::OnHeadShotEvent.Remove(&HeadShot);
    GameEvents::OnEnemyDiedEvent.Remove(&Died);
    GameEvents::OnWeaponPickedEvent.Remove(&Picked);
  }
  // A copy would add no handlers of its own, yet its destructor would remove the original's and
  // stop the counting.
  EventTally(const EventTally&) = delete;
  EventTally& operator=(const EventTally&) = delete;

 private:
  static void WaveComplete() { ++waveComplete; }
  static void AllComplete() { ++allWavesComplete; }
  static void HeadShot() { ++headShots; }
  static void Died(CharacterDamage&) { ++deaths; }
  static void Picked(int slot) {
    ++weaponsPicked;
    lastWeaponPicked = slot;
  }
};

class CombatWorld : public MissionWorld {
 public:
  EventTally tally;

  // Serves two ways of counting: guns and weaponOrder are indexed by the slot itself, so 13
  // entries reach slot 12, while sprites holds slots 1 to 13 at indices 0 to 12.
  static constexpr int kSlots = 13;

  // --- Assets ---
  std::vector<std::unique_ptr<Sprite>> sprites;  // sprites[n - 1] is the picture of slot n
  std::unique_ptr<AudioClip> headShotClip = std::make_unique<AudioClip>("HeadShot", 1.0f);
  std::unique_ptr<AudioClip> pickupClip = std::make_unique<AudioClip>("Pickup", 1.0f);
  // The object pointers from here on are plain handles to what GameObject creates; this class does
  // not delete them. The ones in the fight section stay null until StartCombat.
  GameObject* gunItem5 = nullptr;
  GameObject* gunItem6 = nullptr;
  GameObject* soldier5 = nullptr;  // drops the gun of slot 5
  GameObject* soldier6 = nullptr;  // drops the gun of slot 6
  GameObject* companion = nullptr;
  GameObject* noticeTemplate = nullptr;
  std::vector<GameObject*> dropTemplates;  // coins, health, ammo, ammo

  // --- The fight, after StartCombat ---
  PlayerWeapons* switcher = nullptr;
  std::vector<WeaponBehavior*> guns;  // by slot; null where there is none
  WeaponBehavior* grenade = nullptr;
  PlayerTriggerScript* trigger = nullptr;
  SpawnPool* enemiesPool = nullptr;
  SpawnPool* pickupsPool = nullptr;
  DroppedGunPool* gunPool = nullptr;
  OffScreenIndicator* indicator = nullptr;
  WeaponSelection* selection = nullptr;
  WeaponInventory* inventory = nullptr;
  Toggle* inventoryToggle = nullptr;
  GameObject* inventoryPanel = nullptr;
  Image* primaryImage = nullptr;
  Image* backupImage = nullptr;
  Image* secondaryImage = nullptr;
  Button* backupButton = nullptr;
  Button* secondaryButton = nullptr;
  PickupUIScript* notices = nullptr;
  Transform* noticeParent = nullptr;
  WaveSpawner* spawner = nullptr;
  GameObject* nextWavePanel = nullptr;
  Text* nextWaveSeconds = nullptr;
  Button* skipButton = nullptr;

  // Passed to the pool once for each soldier variant, so 24 asks for 24 of Soldier5 and 24 of
  // Soldier6. BuildFight reads it, so change it before StartCombat.
  int enemiesPoolSize = 24;
  int companionPoolSize = 3;

  // The order matters: the catalogue takes pointers from sprites, and each soldier takes a
  // reference to the gun item it drops. The catalogue has to be ready here because Equip looks
  // weapons up before StartCombat.
  CombatWorld() {
    for (int n = 1; n <= kSlots; ++n) {
      sprites.push_back(std::make_unique<Sprite>("Weapon" + std::to_string(n)));
    }
    BuildCatalogue();
    gunItem5 = &MakeGunItem("GunItem5", 5);
    gunItem6 = &MakeGunItem("GunItem6", 6);
    soldier5 = &MakeSoldier("Soldier5", *gunItem5, false);
    soldier6 = &MakeSoldier("Soldier6", *gunItem6, false);
    companion = &MakeSoldier("Companion", *gunItem5, true);
    MakeDropTemplates();
    noticeTemplate = &GameObject::CreateTemplate("Notice");
    PickUpUIItem& item = noticeTemplate->AddComponent<PickUpUIItem>();
    item.pickupImage = &GameObject::Create("Icon", &noticeTemplate->transform()).AddComponent<Image>();
    item.pickupText = &GameObject::Create("Label", &noticeTemplate->transform()).AddComponent<Text>();

    // The pickup sound, on a row of the sound player's own.
    Sound row;
    row.name = "PickupSounds";
    row.audioClip = pickupClip.get();
    row.volume = 1.0f;
    row.pitch = 1.0f;
    AudioSource& source = audio->gameObject().AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(pickupClip.get());
    row.source = &source;
    // push_back stores a copy, so the row must be complete, with its source, by this point; later
    // changes to the local would not reach the sound player.
    audio->sounds.push_back(row);
  }

  // These events are static and outlive the world, so handlers left on them would be called in the
  // next test with objects that are gone. Clear drops every handler, the tally's Picked among
  // them. The tally is destroyed after this body and then removes Picked from a list that no
  // longer has it.
  ~CombatWorld() {
    GameEvents::OnEnemyDeathObjectPickupEvent.Clear();
    GameEvents::OnWeaponPickedEvent.Clear();
  }

  /// Loads the mission scene for `plan`, builds the fight and runs the spawner's first frame.
  void StartCombat(const WavePlan& plan, bool runFirstFrame = true) {
    // Level and unlocked levels go into setup before LoadMission, while the enemy counts can only
    // be written afterwards, through the loaded mission's level record.
    setup.level = plan.levelNum;
    setup.unlockedLevels = plan.levelNum + 1;
    LoadMission();
    LevelDetails& record = *mission->levelDetails;
    record.totalEnemiesToKill = plan.totalEnemiesToKill;
    record.enemiesToSpawnAtLevelStart = plan.enemiesToSpawnAtLevelStart;
    // The count of enemies left starts at the full total, so with the default plan both are 11.
    record.enemiesLeft = plan.totalEnemiesToKill;
    BuildFight(plan.increment);
    // Passing false leaves the fight built but not stepped, which lets a test change the spawner
    // or the world before its first frame.
    if (runFirstFrame) engine.Step(kFrame);
  }

  /// Enemies in play: spawned, alive, not companions; in pool order.
  std::vector<CharacterDamage*> LiveEnemies() const {
    // Searches by type instead of asking the pool, then filters: characters marked dead are
    // skipped, and followOnUse, which MakeSoldier sets for the companion only, tells the sides
    // apart. The list is a snapshot and does not follow later spawns or deaths.
    std::vector<CharacterDamage*> out;
    for (Enemy* e : Object::FindObjectsOfType<Enemy>()) {
      CharacterDamage* record = e->gameObject().GetComponent<CharacterDamage>();
      const CharacterAI* ai = e->gameObject().GetComponent<CharacterAI>();
      if (record != nullptr && !record->dead && ai != nullptr && !ai->followOnUse) out.push_back(record);
    }
    return out;
  }
  std::vector<CharacterDamage*> LiveCompanions() const {
    // Same walk as LiveEnemies with the followOnUse test turned round, so no character is in both
    // lists, and one without a CharacterAI is in neither.
    std::vector<CharacterDamage*> out;
    for (Enemy* e : Object::FindObjectsOfType<Enemy>()) {
      CharacterDamage* record = e->gameObject().GetComponent<CharacterDamage>();
      const CharacterAI* ai = e->gameObject().GetComponent<CharacterAI>();
      if (record != nullptr && !record->dead && ai != nullptr && ai->followOnUse) out.push_back(record);
    }
    return out;
  }

  /// A player hit on the character's body that kills it.
  static void Kill(CharacterDamage& character) {
    // Goes through the body, not the head, because MakeSoldier gives only the head zone a
    // damageMultiplier and a head-shot clip.
    LocationDamage& body = BodyZone(character);
    // The shot starts 40 units back along z at the height of the body zone and travels forward,
    // towards the character. For one standing at (3, 0, 5) it starts at (3, 1, -35).
    const Vector3 from = character.transform().position() + Vector3{0, 1, -40};
    body.ApplyDamage(1000.0f, Vector3::forward(), from, nullptr, true, false);
  }
  /// Kills every enemy in play; returns how many.
  int KillAll() {
    int n = 0;
    // LiveEnemies returns its own vector, so deaths caused inside the loop cannot disturb the
    // iteration, and enemies spawned in answer to a kill are left alone.
    for (CharacterDamage* e : LiveEnemies()) {
      Kill(*e);
      ++n;
    }
    return n;
  }

  static LocationDamage& BodyZone(const CharacterDamage& character) {
    // Relies on the child name given in MakeSoldier. The result of Find is used unchecked, so the
    // character must have a "Body" child with a LocationDamage; HeadZone needs "Head" in the same
    // way.
    return *character.transform().Find("Body")->gameObject().GetComponent<LocationDamage>();
  }
  static LocationDamage& HeadZone(const CharacterDamage& character) {
    return *character.transform().Find("Head")->gameObject().GetComponent<LocationDamage>();
  }

  // Valid for slots 1 to 13: slot 7 reads index 6, the sprite "Weapon7". Slot 0 would turn into a
  // huge index.
  Sprite* SpriteOf(int slot) const { return sprites[static_cast<std::size_t>(slot - 1)].get(); }
  // Searches by weaponID because the position differs from the slot: slot 2 sits at index 0. The
  // catalogue holds IDs 2 to 8, so slot 12 gives null although the rack has a gun there, and Equip
  // would then store null.
  std::shared_ptr<Weapon> CatalogueWeapon(int slot) const {
    for (const auto& w : weapons_->weapons) {
      if (w->weaponID == slot) return w;
    }
    return nullptr;
  }
  /// The weapon carried into the mission (set before StartCombat).
  void Equip(int slot) { game->equippedWeapon = CatalogueWeapon(slot); }

  /// Drops spawned in "PickupsPool", of every drop template.
  int DropsOut() const {
    // Call it after StartCombat, since pickupsPool is null before. Notices live in the same pool
    // but are not counted, because the sum runs over dropTemplates only.
    int n = 0;
    for (GameObject* t : dropTemplates) n += pickupsPool->SpawnedCount(*t);
    return n;
  }

 private:
  WeaponDataAsset* weapons_ = nullptr;

  void BuildCatalogue() {
    weapons_ = weapons.get();
    // Slots 2..7 in catalogue order, the grenade pack last; slot 2 and 3 open.
    for (int k = 0; k < 7; ++k) {
      auto w = std::make_shared<Weapon>();
      w->weaponID = k + 2;
      w->weaponName = k == 6 ? "GRENADES" : "GUN" + std::to_string(k + 2);
      w->isGrenade = k == 6;
      w->locked = k > 1;
      WeaponUpgradeSettings values;
      values.damage = 30.0f;
      values.force = 5.0f;
      values.range = 200.0f;
      values.fireRate = 5.0f;  // shots per second
      w->weaponUpgradeSettings = values;
      weapons->weapons.push_back(w);
      // Kept parallel to the weapons list: k = 0 adds the weapon with ID 2 and sprites[1], which
      // is "Weapon2".
      weapons->weaponSprites.push_back(sprites[static_cast<std::size_t>(k + 1)].get());
    }
  }

  static GameObject& MakeGunItem(const char* name, int slot) {
    GameObject& item = GameObject::CreateTemplate(name);
    item.AddComponent<DroppedGun>().weaponNumber = slot;
    // The spin starts switched off, so a gun item lies still until something enables the
    // component.
    item.AddComponent<ItemSpin>().SetEnabled(false);
    item.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    return item;
  }

  // Both zones point to the one CharacterAI, so hits on body and head concern the same character.
  // The gun is stored as a pointer to its template, which must therefore exist first.
  GameObject& MakeSoldier(const char* name, GameObject& gun, bool isCompanion) {
    GameObject& t = GameObject::CreateTemplate(name);
    CharacterAI& ai = t.AddComponent<CharacterAI>();
    ai.followOnUse = isCompanion;
    ai.walkSpeed = 0.0f;
    ai.attackRange = 0.0f;
    CharacterDamage& record = t.AddComponent<CharacterDamage>();
    record.gunItem = &gun;
    t.AddComponent<Enemy>();
    GameObject::Create("Marker", &t.transform()).AddComponent<MiniMapItem>().shown = false;
    GameObject& body = GameObject::Create("Body", &t.transform());
    body.SetTag("Flesh");
    body.transform().SetLocalPosition({0, 1, 0});
    body.AddComponent<BoxCollider>(Vector3{0.6f, 1.4f, 0.6f});
    LocationDamage& bodyZone = body.AddComponent<LocationDamage>();
    bodyZone.AIComponent = &ai;
    GameObject& head = GameObject::Create("Head", &t.transform());
    head.SetTag("Flesh");
    head.transform().SetLocalPosition({0, 1.9f, 0});
    head.AddComponent<SphereCollider>(0.2f);
    LocationDamage& headZone = head.AddComponent<LocationDamage>();
    headZone.AIComponent = &ai;
    headZone.damageMultiplier = 2.0f;
    headZone.headShot = headShotClip.get();
    return t;
  }

  void MakeDropTemplates() {
    const EnemyDeathPickupType kinds[] = {EnemyDeathPickupType::COINS, EnemyDeathPickupType::HEALTH,
                                          EnemyDeathPickupType::AMMO, EnemyDeathPickupType::AMMO};
    int i = 0;
    for (EnemyDeathPickupType kind : kinds) {
      GameObject& t = GameObject::CreateTemplate("Drop" + std::to_string(i++));
      t.AddComponent<SphereCollider>(0.6f).SetIsTrigger(true);
      EnemyPickup& drop = t.AddComponent<EnemyPickup>();
      drop.pickupType = kind;
      // The drop refers to its own template object, and its particles to a child of it.
      drop.pickup = &t;
      drop.particles = &GameObject::Create("Particles", &t.transform());
      dropTemplates.push_back(&t);
      // The profile receives the same templates in the same order as dropTemplates, so an index
      // means the same drop in both. The two ammunition entries are separate templates, Drop2 and
      // Drop3.
      profile->Pickups.emplace_back(&t);
    }
  }

  void BuildFight(int increment) {
    // The player's weapons: a gun in every slot from 2 to 12 but 4, and the off-hand grenade.
    GameObject& rack = GameObject::Create("Weapons", &player->transform());
    switcher = &rack.AddComponent<PlayerWeapons>();
    // Sized before the loop below, which writes by slot number up to 12. Slots 2, 3, 5, 6, 7 and
    // 12 receive a gun; for the others, guns holds null.
    switcher->weaponOrder.resize(kSlots);
    guns.assign(kSlots, nullptr);
    for (int slot : {2, 3, 5, 6, 7, 12}) {
      GameObject& g = GameObject::Create("Gun" + std::to_string(slot), &rack.transform());
      guns[static_cast<std::size_t>(slot)] = &g.AddComponent<WeaponBehavior>();
      guns[static_cast<std::size_t>(slot)]->canZoom = true;  // every gun here has a scope
      switcher->weaponOrder[static_cast<std::size_t>(slot)] = &g;
    }
    // First and current weapon start out equal, on slot 3, one of the slots filled above.
    switcher->firstWeapon = switcher->currentWeapon = 3;
    GameObject& grenadeObject = GameObject::Create("Grenade", &rack.transform());
    grenade = &grenadeObject.AddComponent<WeaponBehavior>();
    grenade->offhandGrenade = true;
    grenade->fireMode = WeaponBehavior::FireMode::Explosive;
    // The grenade has no place in weaponOrder or guns; it is reached through grenadeWeapon only.
    switcher->grenadeWeapon = grenade;
    player->weapons = switcher;
    player->gameObject().AddComponent<SphereCollider>(1.0f).SetIsTrigger(true);

    // Pools.
    GameObject& enemiesObject = GameObject::Create("EnemiesPool");
    enemiesPool = &enemiesObject.AddComponent<SpawnPool>();
    enemiesPool->AddPrefab(*soldier5, enemiesPoolSize);
    enemiesPool->AddPrefab(*soldier6, enemiesPoolSize);
    enemiesPool->AddPrefab(*companion, companionPoolSize);
    GameObject& pickupsObject = GameObject::Create("PickupsPool");
    pickupsPool = &pickupsObject.AddComponent<SpawnPool>();
    for (GameObject* t : dropTemplates) pickupsPool->AddPrefab(*t, 8, SpawnPool::WhenFull::RecycleOldest);
    // Shares the pool with the drops but under another policy: each drop template gets 8 with
    // RecycleOldest, the notice gets 4 with Refuse.
    pickupsPool->AddPrefab(*noticeTemplate, 4, SpawnPool::WhenFull::Refuse);
    gunPool = &GameObject::Create("DroppedGuns").AddComponent<DroppedGunPool>();
    indicator = &GameObject::Create("OffScreen").AddComponent<OffScreenIndicator>();
    mission->gameplayUI.offScreenIndicator = indicator;

    // The weapon buttons, the inventory panel and its toggle.
    GameObject& hud = GameObject::Create("WeaponButtons");
    selection = &hud.AddComponent<WeaponSelection>();
    WeaponSelectionUIGP& buttons = selection->weaponSelectionUI;
    // Copies every sprite present at this moment, so it has to run before the pickup icons are
    // appended to the same vector further down. The buttons get 13 entries, with slot n at index n
    // - 1.
    for (const auto& s : sprites) buttons.weaponSprites.emplace_back(s.get());
    primaryImage = &GameObject::Create("Primary", &hud.transform()).AddComponent<Image>();
    primaryImage->SetSprite(SpriteOf(7));  // the authored layout's primary picture
    GameObject& backup = GameObject::Create("Backup", &hud.transform());
    backupImage = &backup.AddComponent<Image>();
    backupImage->SetSprite(SpriteOf(2));  // the authored backup picture
    backupButton = &backup.AddComponent<Button>();
    GameObject& secondary = GameObject::Create("Secondary", &hud.transform());
    // Unlike the other two images, this one is given no sprite here.
    secondaryImage = &secondary.AddComponent<Image>();
    secondaryButton = &secondary.AddComponent<Button>();
    buttons.primaryWeaponImage = primaryImage;
    buttons.backupWeaponImage = backupImage;
    buttons.secondaryWeaponImage = secondaryImage;
    buttons.backupWeaponButton = backupButton;
    buttons.secondaryWeaponButton = secondaryButton;
    mission->gameplayUI.weaponSelection = selection;

    GameObject& inventoryObject = GameObject::Create("Inventory");
    inventory = &inventoryObject.AddComponent<WeaponInventory>();
    inventoryPanel = &GameObject::Create("InventoryPanel", &inventoryObject.transform());
    GameObject& itemTemplate = GameObject::CreateTemplate("InventoryItem");
    WeaponItem& entry = itemTemplate.AddComponent<WeaponItem>();
    itemTemplate.AddComponent<Button>();
    entry.weaponName = &GameObject::Create("Name", &itemTemplate.transform()).AddComponent<Text>();
    entry.weaponSprite = &GameObject::Create("Picture", &itemTemplate.transform()).AddComponent<Image>();
    inventory->itemTemplate = &entry;
    inventory->itemContainer = inventoryPanel;
    inventoryToggle = &GameObject::Create("InventoryToggle").AddComponent<Toggle>(true);
    // Takes the panel object, not the WeaponInventory component kept in the inventory field. The
    // same panel is the container for the entries.
    mission->gameplayUI.weaponInventory = inventoryPanel;
    mission->gameplayUI.inventoryToggle = inventoryToggle;

    // Added only now because it needs the weapon selection built above; the player's trigger
    // sphere is already in place.
    trigger = &player->gameObject().AddComponent<PlayerTriggerScript>();
    trigger->weaponSelection = selection;

    GameObject& noticesObject = GameObject::Create("Notices");
    notices = &noticesObject.AddComponent<PickupUIScript>();
    noticeParent = &GameObject::Create("NoticeParent", &noticesObject.transform()).transform();
    notices->pickupUI.pickupUIParent = noticeParent;
    // The same template that was registered in pickupsPool, so the limit of 4 there applies to
    // these notices.
    notices->pickupUI.pickupUITemplate = noticeTemplate->GetComponent<PickUpUIItem>();
    for (int k = 0; k < 4; ++k) {
      // The icons land at indices 13 to 16, behind the weapon pictures, so SpriteOf still finds
      // slot n at n - 1. Growing the vector does not move the sprites themselves, so pointers
      // handed out earlier stay valid.
      sprites.push_back(std::make_unique<Sprite>("PickupIcon" + std::to_string(k)));
      notices->pickupUI.pickUpSprites.emplace_back(sprites.back().get());
    }

    // The wave spawner with its next-wave panel.
    GameObject& spawnerObject = GameObject::Create("WaveSpawner");
    // Kept inactive while it is wired, so the spawner does not wake with its lists and panel still
    // unset. It is activated as the last step, when the pools and UI exist.
    spawnerObject.SetActive(false);
    spawner = &spawnerObject.AddComponent<WaveSpawner>();
    // These are the templates added to enemiesPool above; a variant listed here needs an entry
    // there as well.
    spawner->enemiesList = {soldier5, soldier6};
    spawner->companionNPC = companion;
    spawner->nextWaveEnemiesIncrement = increment;
    nextWavePanel = &GameObject::Create("NextWave", &spawnerObject.transform());
    nextWaveSeconds = &GameObject::Create("Seconds", &nextWavePanel->transform()).AddComponent<Text>();
    skipButton = &GameObject::Create("Skip", &nextWavePanel->transform()).AddComponent<Button>();
    // Switched off on its own account, so activating the spawner object below does not bring the
    // next-wave panel up with it.
    nextWavePanel->SetActive(false);
    spawner->waveSpawnerUI.nextWaveUIParent = nextWavePanel;
    spawner->waveSpawnerUI.remainingSecondsBeforeNextWaveText = nextWaveSeconds;
    spawner->waveSpawnerUI.skipWaveButton = skipButton;
    spawnerObject.SetActive(true);
  }
};

}  // namespace fieldops::testing

// "Gameplay": the mission. Built for the level the player chose (the game manager's record):
// the section's roster of enemy variants is put into the wave spawner and the pool is sized for
// that level's largest wave; everything else is the same for every mission.
//
// Order of creation is order of waking and of first frames: the mission manager comes before the
// wave spawner, so the manager's death handler runs first and its first frame (section, navigation
// data, player placement) comes before the spawner's set-up.

#include <algorithm>
#include <string>

#include "content/auto_hide.h"
#include "content/game_content.h"
#include "content/player_rig.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/wave_plan.h"
#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "frontend/settings_panel.h"
#include "kits/input/touch_button.h"
#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_compass.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/clip_player.h"
#include "kits/shooter/dropped_gun_pool.h"
#include "kits/shooter/health_text.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/weapon_behavior.h"
#include "kits/shooter/weapon_effects.h"
#include "kits/tween/tween_animation.h"
#include "mission/change_enemy_materials.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/grenade_counter.h"
#include "mission/health_bar.h"
#include "mission/level_section.h"
#include "mission/pick_up_ui_item.h"
#include "mission/pickup_ui_script.h"
#include "mission/random_point_on_nav_mesh.h"
#include "mission/scope.h"
#include "mission/time_manager.h"
#include "mission/wave_spawner.h"
#include "mission/weapon_inventory.h"
#include "mission/weapon_item.h"
#include "mission/weapon_selection.h"
#include "services/play_star_sound.h"
#include "services/play_swoosh_sound.h"
#include "services/set_audio_listener_volume.h"
#include "services/show_hide_banner_ads.h"

namespace fieldops {

namespace {

/// An end screen: slides in with its swoosh, and swaps the top banner for the rectangle one.
GameObject& EndScreen(std::string_view name, GameObject& parent) {
  GameObject& panel = ui::Node(name, parent, false);
  panel.AddComponent<ShowHideBannerAds>();
  panel.transform().SetLocalPosition({0.0f, -120.0f, 0.0f});
  TweenAnimation& slide = panel.AddComponent<TweenAnimation>();
  slide.endValue = Vector3::zero();
  slide.duration = 0.4f;
  panel.AddComponent<PlaySwooshSound>();
  return panel;
}

/// The figures of one end screen, appended to the mission's lists.
void EndFigures(GameObject& panel, GameplayUI& g) {
  g.totalKillsTexts.emplace_back(&ui::MakeText("Kills", panel, "0"));
  g.totalHeadShotTexts.emplace_back(&ui::MakeText("HeadShots", panel, "0"));
  g.timeTakenToCompleteLevelTexts.emplace_back(&ui::MakeText("TimeTaken", panel));
  g.totalCoinsTexts.emplace_back(&ui::MakeText("Coins", panel, "0"));
}

void BuildSections(GameContent& content, CounterTerroristGameManager& mission) {
  const auto& sections = content.data().sections.sections;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const SectionData& d = sections[s];
    GameObject& root = GameObject::Create("Section" + std::to_string(s));
    LevelSection& section = root.AddComponent<LevelSection>();
    GameObject& anchor = GameObject::Create("Anchor", &root.transform());
    anchor.transform().SetPosition(d.anchor);
    RandomPointOnNavMesh& sampler = anchor.AddComponent<RandomPointOnNavMesh>();
    sampler.range = d.spawnRange;
    section.randomPointOnNavMesh = &sampler;
    GameObject& cover = GameObject::Create("Cover", &root.transform());
    for (std::size_t b = 0; b < d.cover.size(); ++b) {
      GameObject& box = GameObject::Create("Box" + std::to_string(b), &cover.transform());
      box.transform().SetPosition(d.cover[b].center);
      box.AddComponent<BoxCollider>(d.cover[b].size);
    }
    // Shown by the mission for its own section only.
    root.SetActive(false);
    mission.sectionsList.emplace_back(&root);
  }
}

/// "EnemiesPool" holds every enemy of the largest wave of this level in each variant (any wave
/// may draw one variant only) and the companions; "PickupsPool" the drops and their notices.
void BuildPools(GameContent& content, const std::vector<int>& roster) {
  const ContentData& data = content.data();
  const int target = content.chosenKillTarget();
  const int perVariant = std::max(2, LargestWaveOf(target, data.game.nextWaveEnemiesIncrement) + 1);

  SpawnPool& enemies = GameObject::Create("EnemiesPool").AddComponent<SpawnPool>();
  enemies.poolName = "EnemiesPool";
  for (int v : roster) enemies.AddPrefab(*content.enemyTemplates()[static_cast<std::size_t>(v)], perVariant);
  enemies.AddPrefab(content.companionTemplate(), data.game.gameSettings.companionNPCCount + 1);

  SpawnPool& pickups = GameObject::Create("PickupsPool").AddComponent<SpawnPool>();
  pickups.poolName = "PickupsPool";
  for (const Ref<GameObject>& drop : content.globalData().Pickups) {
    pickups.AddPrefab(*drop, data.drops.poolPerTemplate, SpawnPool::WhenFull::RecycleOldest);
  }
  pickups.AddPrefab(content.pickupNoticeTemplate(), data.drops.noticePool, SpawnPool::WhenFull::RecycleOldest);

  GameObject::Create("DroppedGunsPool").AddComponent<DroppedGunPool>();
  GameObject::Create("WeaponEffects").AddComponent<WeaponEffects>();
}

struct Hud {
  Canvas* canvas = nullptr;
  GameObject* controls = nullptr;
};

Hud BuildHud(GameContent& content, CounterTerroristGameManager& mission, TimeManager& clock, WaveSpawner& spawner,
             WeaponSelection& loadout, const PlayerRig& rig) {
  const ContentData& data = content.data();
  GameplayUI& g = mission.gameplayUI;
  Hud hud;
  hud.canvas = &ui::MakeCanvas("HUD");
  GameObject& screen = hud.canvas->gameObject();
  g.canvasesToDisableOnLevelComplete.emplace_back(hud.canvas);

  // Figures.
  g.totalEnemiesText = &ui::MakeText("EnemiesLeft", screen, "0");
  g.remainingTimeText = &ui::MakeText("LevelTime", screen, "0");
  GameObject& timeUI = ui::Node("TimeUI", screen);
  clock.timeUI = &timeUI;
  clock.timeText = &ui::MakeText("TimeText", timeUI, "TIME: 10:0");
  clock.timeFillimage = &ui::MakeImage("TimeFill", timeUI, &content.SpriteNamed("ui_time_bar"), true);
  Slider& timeSlider = ui::MakeSlider("TimeSlider", timeUI, 0.0f, 1.0f, 1.0f);
  timeSlider.SetInteractable(false);
  clock.timeSlider = &timeSlider;

  GameObject& healthObject = ui::Node("Health", screen);
  HealthText& health = healthObject.AddComponent<HealthText>();
  health.playerCharacter = rig.character;
  health.text = &healthObject.AddComponent<Text>("100");
  GameObject& barObject = ui::Node("HealthBar", screen);
  Image& bar = barObject.AddComponent<Image>();
  bar.SetSprite(&content.SpriteNamed("ui_health_bar"));
  bar.SetType(Image::Type::Filled);
  HealthImage& healthBar = barObject.AddComponent<HealthImage>();
  healthBar.healthText = &health;
  healthBar.healthImage = &bar;

  GameObject& grenadesObject = ui::Node("GrenadeCount", screen);
  GrenadeCountText& grenades = grenadesObject.AddComponent<GrenadeCountText>();
  grenades.grenadeWeapon = rig.grenade;
  grenades.grenadeText = &grenadesObject.AddComponent<Text>(std::to_string(data.game.grenades));

  // The controls a failed mission takes away.
  GameObject& controls = ui::Node("Controls", screen);
  hud.controls = &controls;
  g.playerRelatedObjects.emplace_back(&controls);
  controls.AddComponent<DisableScopeOnDisable>();
  g.pauseButton = &ui::MakeButton("Pause", controls);
  g.autoFireEnableDisable = &ui::MakeButton("AutoFire", controls);
  g.autoFireCheck = &ui::Node("AutoFireCheck", controls, false);
  GameObject& grenadeControl = ui::Node("Grenade", controls);
  g.grenadeButton = &grenadeControl.AddComponent<TouchButton>("Grenade");

  // The three weapon buttons.
  WeaponSelectionUIGP& w = loadout.weaponSelectionUI;
  for (int slot = 1; slot <= HighestSlot(data.weapons); ++slot) {
    w.weaponSprites.emplace_back(&content.SpriteNamed(SlotPicture(data.weapons, slot)));
  }
  // The authored layout: the knife in hand (it moves to the secondary button when the mission
  // puts slot 3 in hand) and the pistol on the backup button.
  w.primaryWeaponImage = &ui::MakeImage("PrimaryWeapon", controls, w.SpriteOfSlot(1));
  Button& backup = ui::MakeButton("BackupWeapon", controls);
  w.backupWeaponButton = &backup;
  w.backupWeaponImage = &backup.gameObject().AddComponent<Image>();
  w.backupWeaponImage->SetSprite(w.SpriteOfSlot(2));
  Button& secondary = ui::MakeButton("SecondaryWeapon", controls);
  w.secondaryWeaponButton = &secondary;
  w.secondaryWeaponImage = &secondary.gameObject().AddComponent<Image>();

  // The inventory: the toggle opens the panel; the list lives on the HUD, so it hears every gun
  // picked up also while the panel is closed.
  Toggle& inventoryToggle = ui::MakeToggle("Inventory", controls, false);
  g.inventoryToggle = &inventoryToggle;
  GameObject& inventoryPanel = ui::Node("WeaponInventory", screen, false);
  g.weaponInventory = &inventoryPanel;
  inventoryToggle.onValueChanged.AddListener(&inventoryPanel, [&inventoryPanel](bool on) { inventoryPanel.SetActive(on); });
  WeaponInventory& inventory = screen.AddComponent<WeaponInventory>();
  inventory.itemTemplate = content.weaponItemTemplate().GetComponent<WeaponItem>();
  inventory.itemContainer = &ui::Node("Items", inventoryPanel);
  GameObject& grenadeEntry = ui::Node("GrenadeItem", inventoryPanel);
  grenadeEntry.AddComponent<Button>();
  WeaponItem& grenadeItem = grenadeEntry.AddComponent<WeaponItem>();
  grenadeItem.isGrenadeButton = true;
  grenadeItem.weaponName = &ui::MakeText("Name", grenadeEntry, "GRENADES");
  grenadeItem.weaponSprite = &ui::MakeImage("Picture", grenadeEntry, &content.SpriteNamed(SlotPicture(data.weapons, 13)));

  // The scope, the headshot banner and the next-wave panel.
  GameObject& scope = ui::Node("SniperScope", screen, false);
  g.sniperScope = &scope;
  GameObject& crosshair = ui::Node("Crosshair", screen);
  EnableScopeImageIfSniperZoomed& scopeWatch = screen.AddComponent<EnableScopeImageIfSniperZoomed>();
  scopeWatch.objectsToToggleList = {{&scope}, {&crosshair}};
  GameObject& headShot = ui::Node("HeadShotBanner", screen, false);
  ui::MakeText("HeadShotText", headShot, "HEADSHOT!");
  headShot.AddComponent<AutoHide>().seconds = 1.5f;
  g.headShotUI = &headShot;
  GameObject& nextWave = ui::Node("NextWavePanel", screen, false);
  spawner.waveSpawnerUI.nextWaveUIParent = &nextWave;
  ui::MakeText("NextWaveTitle", nextWave, "NEXT WAVE IN");
  spawner.waveSpawnerUI.remainingSecondsBeforeNextWaveText = &ui::MakeText("NextWaveSeconds", nextWave, "3");
  spawner.waveSpawnerUI.skipWaveButton = &ui::MakeButton("SkipWave", nextWave);

  // Pickup notices.
  PickupUIScript& notices = screen.AddComponent<PickupUIScript>();
  for (const std::string& icon : data.drops.icons) notices.pickupUI.pickUpSprites.emplace_back(&content.SpriteNamed(icon));
  notices.pickupUI.pickupUIParent = &ui::Node("PickupNotices", screen).transform();
  notices.pickupUI.pickupUITemplate = content.pickupNoticeTemplate().GetComponent<PickUpUIItem>();

  // The radar and the edge-of-screen marks.
  GameObject& radar = ui::Node("MiniMap", screen);
  radar.AddComponent<MiniMap>().SetTarget(rig.root);
  radar.AddComponent<MiniMapCompass>().SetTarget(&rig.root->transform());
  OffScreenIndicator& indicator = ui::Node("OffScreenIndicator", screen).AddComponent<OffScreenIndicator>();
  indicator.viewTransform = rig.eye;
  g.offScreenIndicator = &indicator;

  g.testingUI = &ui::Node("TestingUI", screen, false);
  g.weaponSelection = &loadout;
  return hud;
}

void BuildScreens(GameContent& content, CounterTerroristGameManager& mission, TimeManager& clock, GameObject& hudControls) {
  GameplayUI& g = mission.gameplayUI;
  GameObject& screens = ui::MakeCanvas("Screens", nullptr, 5).gameObject();

  GameObject& pause = ui::Node("PausePanel", screens, false);
  pause.AddComponent<ShowHideBannerAds>();
  g.pausePanel = &pause;
  g.resumeButton = &ui::MakeButton("Resume", pause);
  g.restartButtons.emplace_back(&ui::MakeButton("Restart", pause));
  g.homeButtons.emplace_back(&ui::MakeButton("Home", pause));

  GameObject& complete = EndScreen("LevelCompletePanel", screens);
  g.levelCompletePanel = &complete;
  ui::MakeText("CompleteTitle", complete, "MISSION COMPLETE");
  ui::Node("Stars", complete).AddComponent<PlayStarSound>();
  EndFigures(complete, g);
  GameObject& doubleWin = ui::Node("DoubleCoinsOffer", complete);
  g.doubleCoinsPanels.emplace_back(&doubleWin);
  g.extraCoinsText = &ui::MakeText("ExtraCoinsText", doubleWin);
  g.doubleCoinsButton.emplace_back(&ui::MakeButton("DoubleCoins", doubleWin));
  g.nextLevelButton = &ui::MakeButton("Next", complete);
  g.restartButtons.emplace_back(&ui::MakeButton("Restart", complete));
  g.homeButtons.emplace_back(&ui::MakeButton("Home", complete));

  GameObject& failed = EndScreen("LevelFailedPanel", screens);
  g.levelFailedPanel = &failed;
  ui::MakeText("FailedTitle", failed, "MISSION FAILED");
  EndFigures(failed, g);
  GameObject& doubleLoss = ui::Node("DoubleCoinsOffer", failed);
  g.doubleCoinsPanels.emplace_back(&doubleLoss);
  ui::MakeText("ExtraCoinsLabel", doubleLoss, "Watch a video to double your coins");
  g.doubleCoinsButton.emplace_back(&ui::MakeButton("DoubleCoins", doubleLoss));
  g.restartButtons.emplace_back(&ui::MakeButton("Restart", failed));
  g.homeButtons.emplace_back(&ui::MakeButton("Home", failed));

  GameObject& rate = ui::Node("RateUsPanel", screens, false);
  g.rateUsPanel = &rate;
  ui::MakeText("RateUsQuestion", rate, "Enjoying the game? Rate us!");
  g.rateUsYesButton = &ui::MakeButton("RateYes", rate);
  g.rateUsNoButton = &ui::MakeButton("RateNo", rate);

  GameObject& popup = ui::Node("ModeUnlockPopup", screens, false);
  g.modeUnlockPopup = &popup;
  g.modeUnlockDescription = &ui::MakeText("ModeUnlockText", popup);
  g.nextMode = &ui::MakeButton("ModeChange", popup);
  g.nextLevel = &ui::MakeButton("Close", popup);

  GameObject& extraTime = ui::Node("ExtraTimePanel", screens, false);
  clock.getExtraTimePanel = &extraTime;
  ui::MakeText("ExtraTimeQuestion", extraTime, "Watch a video for more time?");
  ui::MakeButton("GetExtraTime", extraTime).onClick.AddListener(&clock, [&clock] { clock.ButtonClicked("GetExtraTime"); });
  ui::MakeButton("NoExtraTime", extraTime).onClick.AddListener(&clock, [&clock] { clock.ButtonClicked("NoExtraTime"); });
  GameObject& noVideo = ui::Node("NoRewardedVideo", extraTime, false);
  ui::MakeText("NoRewardedVideoText", noVideo, "No video available right now");
  clock.noRewardedVideoPanel = &noVideo;

  // Settings: opened from the in-mission controls.
  const GameData& game = content.data().game;
  GameObject& holder = ui::Node("Settings", screens);
  SettingsPanel& settings = holder.AddComponent<SettingsPanel>();
  SettingsUI& s = settings.settingsUI;
  GameObject& panel = ui::Node("SettingPanel", holder, false);
  s.settingPanel = &panel;
  const SettingsValues defaults;
  s.soundsToggle = &ui::MakeToggle("Sound", panel, defaults.soundOn);
  s.soundSlider = &ui::MakeSlider("Volume", panel, 0.0f, 1.0f, defaults.soundVolume);
  s.sennsitivitySlider = &ui::MakeSlider("Sensitivity", panel, game.sensitivity.min, game.sensitivity.max,
                                         defaults.sensitivityValue);
  s.strafeSlider = &ui::MakeSlider("Strafe", panel, game.strafe.min, game.strafe.max, defaults.strafeValue);
  s.backToGameplayButton = &ui::MakeButton("DisableSettings", panel);
  s.settingsButton = &ui::MakeButton("EnableSettings", hudControls);
}

}  // namespace

void BuildGameplayScene(GameContent& content) {
  const ContentData& data = content.data();
  const int section = content.chosenSection();
  const int level = content.chosenLevel();
  std::vector<int> roster = RosterFor(data.enemies, section, level);
  if (roster.empty()) {
    for (std::size_t v = 0; v < data.enemies.variants.size(); ++v) roster.push_back(static_cast<int>(v));
  }

  GameObject::Create("SceneBehaviours").AddComponent<SetAudioListenerVolume>();
  ClipPlayer::Prewarm();

  CounterTerroristGameManager& mission = GameObject::Create("GameManager").AddComponent<CounterTerroristGameManager>();
  mission.gameSettings = data.game.gameSettings;
  // What a mission in testing mode would play; otherwise replaced by the chosen level.
  mission.levelDetails = content.levelData().levels[static_cast<std::size_t>(section)];
  mission.sceneSettings = content.globalData().sceneSettings[static_cast<std::size_t>(section)];

  GameObject& clockObject = GameObject::Create("TimeManager");
  TimeManager& clock = clockObject.AddComponent<TimeManager>();
  AudioSource& warning = clockObject.AddComponent<AudioSource>();
  warning.SetPlayOnAwake(false);
  warning.SetClip(&content.ClipNamed(data.sounds.timeWarningClip));
  clock.lessTimeRemainingAudio = &warning;

  WaveSpawner& spawner = GameObject::Create("WaveSpawner").AddComponent<WaveSpawner>();
  for (int v : roster) spawner.enemiesList.push_back(content.enemyTemplates()[static_cast<std::size_t>(v)]);
  spawner.companionNPC = &content.companionTemplate();
  spawner.nextWaveEnemiesIncrement = data.game.nextWaveEnemiesIncrement;

  ChangeEnemyMaterials& looks = GameObject::Create("EnemyLooks").AddComponent<ChangeEnemyMaterials>();
  looks.enemyMaterial = &content.enemyMaterial();
  for (const std::string& look : data.enemies.looks) looks.materialAlbedos.emplace_back(&content.TextureNamed(look));

  BuildPools(content, roster);
  BuildSections(content, mission);

  GameObject& loadoutObject = GameObject::Create("WeaponSelection");
  WeaponSelection& loadout = loadoutObject.AddComponent<WeaponSelection>();
  const PlayerRig rig = BuildPlayerRig(content, loadout);
  mission.player = rig.root;

  const Hud hud = BuildHud(content, mission, clock, spawner, loadout, rig);
  BuildScreens(content, mission, clock, *hud.controls);
}

}  // namespace fieldops

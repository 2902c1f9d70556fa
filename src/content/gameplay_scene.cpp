// "Gameplay": the mission. Built for the level the player chose (the game manager's record):
// the section's roster of enemy variants is put into the wave spawner and the pool is sized for
// that level's largest wave; everything else is the same for every mission.
//
// Order of creation is order of waking and of first frames: the mission manager comes before the
// wave spawner, so the manager's death handler runs first and its first frame (section, navigation
// data, player placement) comes before the spawner's set-up.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "content/auto_hide.h"
#include "content/game_content.h"
#include "content/player_rig.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/wave_plan.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "frontend/settings_panel.h"
#include "engine/widgets/grid_layout_group.h"
#include "kits/input/touch_button.h"
#include "kits/input/touch_look_area.h"
#include "kits/input/touch_stick.h"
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

using ui::Anchor;

/// An end screen: slides in with its swoosh, and swaps the top banner for the rectangle one.
/// Full-screen: nothing of the mission beneath it takes a press. The slide runs on game time,
/// which the mission's end freezes, so the screen may rest where the slide starts: its
/// content is placed to lie on the screen from there too.
GameObject& EndScreen(std::string_view name, GameObject& parent) {
  // Made hidden by the false; the caller keeps a pointer to the panel in the mission's UI record,
  // so it can be shown when the mission ends.
  GameObject& panel = ui::Node(name, parent, false);
  ui::Backdrop(panel);
  panel.AddComponent<ShowHideBannerAds>();
  // The panel starts 120 units low and rises to zero in 0.4 seconds. A button row 180 above the
  // bottom edge is still 60 above it before the slide has moved, so content near the bottom needs
  // an offset of at least 120 to stay on the screen.
  panel.transform().SetLocalPosition({0.0f, -120.0f, 0.0f});
  TweenAnimation& slide = panel.AddComponent<TweenAnimation>();
  slide.endValue = Vector3::zero();
  slide.duration = 0.4f;
  panel.AddComponent<PlaySwooshSound>();
  return panel;
}

/// The figures of one end screen, appended to the mission's lists: a column in the middle.
void EndFigures(GameObject& panel, GameplayUI& g) {
  // BuildScreens calls this for the complete screen first and the failed screen second, and each
  // call adds one text to each of the four lists. Starting from empty lists, index 0 is therefore
  // the complete screen's and index 1 the failed one's; swapping the calls, or leaving out a
  // figure on one screen, would shift the indexes.
  GameObject& box = ui::Node("Figures", panel);
  ui::At(box, Anchor::Centre, {0.0f, 120.0f}, {700.0f, 320.0f});
  // Rows are 80 apart and 70 tall, which leaves 10 between them. The last one, at -250, ends at
  // -320, the full height of the box, so a fifth figure needs a taller box.
  auto figure = [&box](std::string_view name, std::string_view text, float y) -> Text* {
    return &ui::At(ui::MakeText(name, box, text), Anchor::Top, {0.0f, y}, {700.0f, 70.0f});
  };
  g.totalKillsTexts.emplace_back(figure("Kills", "0", -10.0f));
  g.totalHeadShotTexts.emplace_back(figure("HeadShots", "0", -90.0f));
  g.timeTakenToCompleteLevelTexts.emplace_back(figure("TimeTaken", "", -170.0f));
  g.totalCoinsTexts.emplace_back(figure("Coins", "0", -250.0f));
}

/// The row of an end screen's buttons along its bottom, left to right.
void EndButtons(std::initializer_list<Button*> buttons) {
  const float width = 340.0f;
  const float gap = 40.0f;
  const float n = static_cast<float>(buttons.size());
  // Starts at the centre of the leftmost button so that the row as a whole is centred. Three
  // buttons take 3 * 340 + 2 * 40 = 1100, giving centres at -380, 0 and 380; two take 720, giving
  // -190 and 190. The pointers must not be null, as each is dereferenced below.
  float x = -(n * width + (n - 1.0f) * gap) / 2.0f + width / 2.0f;
  for (Button* b : buttons) {
    ui::At(*b, Anchor::Bottom, {x, 180.0f}, {width, 130.0f});
    x += width + gap;
  }
}

// Makes one root per section in the data, each with a spawn anchor and its cover. The roots join
// the mission's list in data order, so the position in sectionsList equals the section's index in
// the data.
void BuildSections(GameContent& content, CounterTerroristGameManager& mission) {
  const auto& sections = content.data().sections.sections;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const SectionData& d = sections[s];
    GameObject& root = GameObject::Create("Section" + std::to_string(s));
    LevelSection& section = root.AddComponent<LevelSection>();
    GameObject& anchor = GameObject::Create("Anchor", &root.transform());
    anchor.transform().SetPosition(d.anchor);
    RandomPointOnNavMesh& sampler = anchor.AddComponent<RandomPointOnNavMesh>();
    // The sampler sits on the anchor object, so the section's anchor position and its spawn range
    // stay together; the section reaches both through this one pointer.
    sampler.range = d.spawnRange;
    section.randomPointOnNavMesh = &sampler;
    GameObject& cover = GameObject::Create("Cover", &root.transform());
    // A separate object per box lets each collider have its own centre; the size goes to the
    // collider and not to the transform's scale.
    for (std::size_t b = 0; b < d.cover.size(); ++b) {
      GameObject& box = GameObject::Create("Box" + std::to_string(b), &cover.transform());
      box.transform().SetPosition(d.cover[b].center);
      box.AddComponent<BoxCollider>(d.cover[b].size);
    }
    // Shown by the mission for its own section only.
    root.SetActive(false);
    // No entry may be skipped or sorted here, or a section number would lead to another section's
    // root.
    mission.sectionsList.emplace_back(&root);
  }
}

/// "EnemiesPool" holds every enemy of the largest wave of this level in each variant (any wave
/// may draw one variant only) and the companions; "PickupsPool" the drops and their notices.
void BuildPools(GameContent& content, const std::vector<int>& roster) {
  const ContentData& data = content.data();
  const int target = content.chosenKillTarget();
  // One instance more than the largest wave, and at least two: a largest wave of 7 gives 8 of each
  // variant, a largest wave of 0 still gives 2. The full number is needed per variant because a
  // wave may consist of a single one.
  const int perVariant = std::max(2, LargestWaveOf(target, data.game.nextWaveEnemiesIncrement) + 1);

  SpawnPool& enemies = GameObject::Create("EnemiesPool").AddComponent<SpawnPool>();
  enemies.poolName = "EnemiesPool";
  // Roster entries are indexes into the enemy templates, so each must be within that list. The
  // spawner's enemiesList is filled from the same roster with the same templates, and the two must
  // stay in step for the spawner to draw only what is pooled.
  for (int v : roster) enemies.AddPrefab(*content.enemyTemplates()[static_cast<std::size_t>(v)], perVariant);
  // Companions share the enemies' pool, with one instance more than the settings ask for: a count
  // of 2 gives 3.
  enemies.AddPrefab(content.companionTemplate(), data.game.gameSettings.companionNPCCount + 1);

  SpawnPool& pickups = GameObject::Create("PickupsPool").AddComponent<SpawnPool>();
  pickups.poolName = "PickupsPool";
  // Drops and notices name RecycleOldest as the policy for a full pool, while the enemies above
  // leave the policy at its default. Each drop template gets the same number of instances,
  // poolPerTemplate, so the total grows with the list of pickups.
  for (const Ref<GameObject>& drop : content.globalData().Pickups) {
    pickups.AddPrefab(*drop, data.drops.poolPerTemplate, SpawnPool::WhenFull::RecycleOldest);
  }
  pickups.AddPrefab(content.pickupNoticeTemplate(), data.drops.noticePool, SpawnPool::WhenFull::RecycleOldest);

  GameObject::Create("DroppedGunsPool").AddComponent<DroppedGunPool>();
  GameObject::Create("WeaponEffects").AddComponent<WeaponEffects>();
}

// What BuildHud hands back to the scene builder. The controls object is passed on to BuildScreens,
// which hangs the settings button on it, so it must be set before BuildHud returns.
struct Hud {
  Canvas* canvas = nullptr;
  GameObject* controls = nullptr;
};

/// A held touch control: a TouchButton with its own press area.
TouchButton& MakeTouchButton(std::string_view name, GameObject& parent, Anchor anchor, Vector2 offset, float side) {
  // The name is used twice, for the node and as the argument of the TouchButton, so renaming a
  // control here also changes what its component is told. The area is a square of the given side.
  GameObject& go = ui::Node(name, parent);
  ui::At(go, anchor, offset, {side, side});
  ui::PressArea(go);
  return go.AddComponent<TouchButton>(name);
}

Hud BuildHud(GameContent& content, CounterTerroristGameManager& mission, TimeManager& clock, WaveSpawner& spawner,
             WeaponSelection& loadout, const PlayerRig& rig) {
  const ContentData& data = content.data();
  GameplayUI& g = mission.gameplayUI;
  Hud hud;
  hud.canvas = &ui::MakeCanvas("HUD");
  GameObject& screen = hud.canvas->gameObject();
  g.canvasesToDisableOnLevelComplete.emplace_back(hud.canvas);

  // Figures, down the top left.
  GameObject& timeUI = ui::Node("TimeUI", screen);
  ui::At(timeUI, Anchor::TopLeft, {40.0f, -30.0f}, {460.0f, 80.0f});
  clock.timeUI = &timeUI;
  clock.timeText = &ui::At(ui::MakeText("TimeText", timeUI, "TIME: 10:0"), Anchor::Top, {0.0f, 0.0f}, {460.0f, 50.0f});
  clock.timeFillimage = &ui::At(ui::MakeImage("TimeFill", timeUI, &content.SpriteNamed("ui_time_bar"), true),
                                Anchor::Bottom, {0.0f, 0.0f}, {460.0f, 24.0f});
  Slider& timeSlider = ui::At(ui::MakeSlider("TimeSlider", timeUI, 0.0f, 1.0f, 1.0f), Anchor::Bottom, {0.0f, 0.0f},
                              {460.0f, 24.0f});
  timeSlider.SetInteractable(false);
  clock.timeSlider = &timeSlider;
  g.totalEnemiesText = &ui::At(ui::MakeText("EnemiesLeft", screen, "0"), Anchor::TopLeft, {40.0f, -120.0f}, {460.0f, 60.0f});

  GameObject& healthObject = ui::Node("Health", screen);
  ui::At(healthObject, Anchor::TopLeft, {40.0f, -190.0f}, {160.0f, 60.0f});
  HealthText& health = healthObject.AddComponent<HealthText>();
  health.playerCharacter = rig.character;
  health.text = &healthObject.AddComponent<Text>("100");
  health.text->SetRaycastTarget(false);
  GameObject& barObject = ui::Node("HealthBar", screen);
  ui::At(barObject, Anchor::TopLeft, {210.0f, -205.0f}, {290.0f, 30.0f});
  Image& bar = barObject.AddComponent<Image>();
  bar.SetRaycastTarget(false);
  bar.SetSprite(&content.SpriteNamed("ui_health_bar"));
  bar.SetType(Image::Type::Filled);
  HealthImage& healthBar = barObject.AddComponent<HealthImage>();
  healthBar.healthText = &health;
  healthBar.healthImage = &bar;
  g.remainingTimeText = &ui::At(ui::MakeText("LevelTime", screen, "0"), Anchor::TopLeft, {40.0f, -260.0f}, {460.0f, 50.0f});

  // The controls a failed mission takes away. The look area lies beneath all the others: the
  // right part of the screen that is not a button turns the view when swiped.
  GameObject& controls = ui::Node("Controls", screen);
  hud.controls = &controls;
  g.playerRelatedObjects.emplace_back(&controls);
  controls.AddComponent<DisableScopeOnDisable>();
  GameObject& lookArea = ui::Node("LookArea", controls);
  ui::Between(lookArea, {0.4f, 0.0f}, {1.0f, 1.0f});
  ui::PressArea(lookArea).SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
  lookArea.AddComponent<TouchLookArea>().lookPerUnit = data.game.player.lookPerSwipeUnit;
  // Thumb zones: the stick bottom left; fire bottom right with reload, zoom and grenade in an
  // arc around it; the weapon buttons in a row at the bottom centre; pause, settings and auto
  // fire at the top right. Sizes keep every target at 44 CSS px or more on a 375 px high phone
  // (scale 0.35), and apart by 8 px or more.
  GameObject& stick = ui::Node("MoveStick", controls);
  ui::At(stick, Anchor::BottomLeft, {80.0f, 60.0f}, {340.0f, 340.0f});
  ui::PressArea(stick);
  stick.AddComponent<TouchStick>(TouchStick::Feeds::MoveStick);
  ui::At(ui::MakeImage("Knob", stick), Anchor::Centre, {0.0f, 0.0f}, {140.0f, 140.0f});

  g.pauseButton = &ui::At(ui::MakeButton("Pause", controls), Anchor::TopRight, {-40.0f, -36.0f}, {140.0f, 140.0f});
  MakeTouchButton("Fire", controls, Anchor::BottomRight, {-70.0f, 80.0f}, 250.0f);
  MakeTouchButton("Reload", controls, Anchor::BottomRight, {-125.0f, 375.0f}, 140.0f);
  MakeTouchButton("Zoom", controls, Anchor::BottomRight, {-345.0f, 355.0f}, 140.0f);
  g.grenadeButton = &MakeTouchButton("Grenade", controls, Anchor::BottomRight, {-365.0f, 135.0f}, 140.0f);
  g.autoFireEnableDisable = &ui::At(ui::MakeButton("AutoFire", controls), Anchor::TopRight, {-360.0f, -36.0f},
                                    {140.0f, 140.0f});
  g.autoFireCheck = &ui::At(ui::MakeImage("AutoFireCheck", g.autoFireEnableDisable->gameObject()).gameObject(),
                            Anchor::TopRight, {0.0f, 0.0f}, {48.0f, 48.0f}).gameObject();
  g.autoFireCheck->SetActive(false);

  // The weapon buttons, up the right edge above the thumb cluster, and the one in hand beside.
  WeaponSelectionUIGP& w = loadout.weaponSelectionUI;
  for (int slot = 1; slot <= HighestSlot(data.weapons); ++slot) {
    w.weaponSprites.emplace_back(&content.SpriteNamed(SlotPicture(data.weapons, slot)));
  }
  // The authored layout: the knife in hand (it moves to the secondary button when the mission
  // puts slot 3 in hand) and the pistol on the backup button.
  w.primaryWeaponImage = &ui::At(ui::MakeImage("PrimaryWeapon", controls, w.SpriteOfSlot(1)), Anchor::Bottom,
                                 {-575.0f, 110.0f}, {200.0f, 130.0f});
  Button& backup = ui::At(ui::MakeButton("BackupWeapon", controls), Anchor::Bottom, {85.0f, 110.0f}, {300.0f, 130.0f});
  w.backupWeaponButton = &backup;
  w.backupWeaponImage = backup.gameObject().GetComponent<Image>();
  w.backupWeaponImage->SetSprite(w.SpriteOfSlot(2));
  Button& secondary = ui::At(ui::MakeButton("SecondaryWeapon", controls), Anchor::Bottom, {-245.0f, 110.0f},
                             {300.0f, 130.0f});
  w.secondaryWeaponButton = &secondary;
  w.secondaryWeaponImage = secondary.gameObject().GetComponent<Image>();

  GameObject& grenadesObject = ui::Node("GrenadeCount", controls);
  ui::At(grenadesObject, Anchor::BottomRight, {-365.0f, 135.0f}, {140.0f, 50.0f});
  GrenadeCountText& grenades = grenadesObject.AddComponent<GrenadeCountText>();
  grenades.grenadeWeapon = rig.grenade;
  grenades.grenadeText = &grenadesObject.AddComponent<Text>(std::to_string(data.game.grenades));
  grenades.grenadeText->SetRaycastTarget(false);

  // The inventory: the toggle opens the panel; the list lives on the HUD, so it hears every gun
  // picked up also while the panel is closed.
  Toggle& inventoryToggle = ui::At(ui::MakeToggle("Inventory", controls, false), Anchor::Bottom, {330.0f, 110.0f},
                                   {130.0f, 130.0f});
  g.inventoryToggle = &inventoryToggle;
  GameObject& inventoryPanel = ui::Node("WeaponInventory", screen, false);
  ui::At(inventoryPanel, Anchor::Bottom, {0.0f, 270.0f}, {520.0f, 640.0f});
  ui::PressArea(inventoryPanel);
  g.weaponInventory = &inventoryPanel;
  inventoryToggle.onValueChanged.AddListener(&inventoryPanel, [&inventoryPanel](bool on) { inventoryPanel.SetActive(on); });
  WeaponInventory& inventory = screen.AddComponent<WeaponInventory>();
  inventory.itemTemplate = content.weaponItemTemplate().GetComponent<WeaponItem>();
  GameObject& items = ui::Node("Items", inventoryPanel);
  ui::At(items, Anchor::Top, {0.0f, -20.0f}, {480.0f, 460.0f});
  GridLayoutGroup& itemGrid = items.AddComponent<GridLayoutGroup>();
  itemGrid.SetCellSize({480.0f, 110.0f});
  itemGrid.SetSpacing({0.0f, 6.0f});
  itemGrid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  itemGrid.SetConstraintCount(1);
  inventory.itemContainer = &items;
  GameObject& grenadeEntry = ui::Node("GrenadeItem", inventoryPanel);
  ui::At(grenadeEntry, Anchor::Bottom, {0.0f, 20.0f}, {480.0f, 130.0f});
  ui::PressArea(grenadeEntry);
  grenadeEntry.AddComponent<Button>();
  WeaponItem& grenadeItem = grenadeEntry.AddComponent<WeaponItem>();
  grenadeItem.isGrenadeButton = true;
  grenadeItem.weaponName = &ui::At(ui::MakeText("Name", grenadeEntry, "GRENADES"), Anchor::Right, {-20.0f, 0.0f},
                                   {280.0f, 80.0f});
  grenadeItem.weaponSprite = &ui::At(ui::MakeImage("Picture", grenadeEntry, &content.SpriteNamed(SlotPicture(data.weapons, 13))),
                                     Anchor::Left, {20.0f, 0.0f}, {160.0f, 100.0f});

  // The scope, the headshot banner and the next-wave panel.
  GameObject& scope = ui::Node("SniperScope", screen, false);
  ui::Stretch(scope);
  g.sniperScope = &scope;
  GameObject& crosshair = ui::Node("Crosshair", screen);
  ui::At(crosshair, Anchor::Centre, {0.0f, 0.0f}, {64.0f, 64.0f});
  EnableScopeImageIfSniperZoomed& scopeWatch = screen.AddComponent<EnableScopeImageIfSniperZoomed>();
  scopeWatch.objectsToToggleList = {{&scope}, {&crosshair}};
  GameObject& headShot = ui::Node("HeadShotBanner", screen, false);
  ui::At(headShot, Anchor::Centre, {0.0f, 200.0f}, {600.0f, 100.0f});
  ui::Stretch(ui::MakeText("HeadShotText", headShot, "HEADSHOT!").gameObject());
  headShot.AddComponent<AutoHide>().seconds = 1.5f;
  g.headShotUI = &headShot;
  GameObject& nextWave = ui::Node("NextWavePanel", screen, false);
  ui::At(nextWave, Anchor::Top, {0.0f, -170.0f}, {560.0f, 200.0f});
  spawner.waveSpawnerUI.nextWaveUIParent = &nextWave;
  ui::At(ui::MakeText("NextWaveTitle", nextWave, "NEXT WAVE IN"), Anchor::TopLeft, {0.0f, 0.0f}, {360.0f, 60.0f});
  spawner.waveSpawnerUI.remainingSecondsBeforeNextWaveText =
      &ui::At(ui::MakeText("NextWaveSeconds", nextWave, "3"), Anchor::TopRight, {0.0f, 0.0f}, {180.0f, 60.0f});
  spawner.waveSpawnerUI.skipWaveButton = &ui::At(ui::MakeButton("SkipWave", nextWave), Anchor::Bottom, {0.0f, 0.0f},
                                                 {300.0f, 130.0f});

  // Pickup notices, stacked down the left under the figures.
  PickupUIScript& notices = screen.AddComponent<PickupUIScript>();
  for (const std::string& icon : data.drops.icons) notices.pickupUI.pickUpSprites.emplace_back(&content.SpriteNamed(icon));
  GameObject& noticeList = ui::Node("PickupNotices", screen);
  ui::At(noticeList, Anchor::TopLeft, {40.0f, -330.0f}, {460.0f, 300.0f});
  notices.pickupUI.pickupUIParent = &noticeList.transform();
  notices.pickupUI.pickupUITemplate = content.pickupNoticeTemplate().GetComponent<PickUpUIItem>();

  // The radar at the top right and the edge-of-screen marks.
  GameObject& radar = ui::Node("MiniMap", screen);
  ui::At(radar, Anchor::TopRight, {-40.0f, -40.0f}, {280.0f, 280.0f});
  radar.AddComponent<MiniMap>().SetTarget(rig.root);
  radar.AddComponent<MiniMapCompass>().SetTarget(&rig.root->transform());
  OffScreenIndicator& indicator = ui::Node("OffScreenIndicator", screen).AddComponent<OffScreenIndicator>();
  indicator.viewTransform = rig.eye;
  g.offScreenIndicator = &indicator;

  g.testingUI = &ui::Node("TestingUI", screen, false);
  g.weaponSelection = &loadout;
  return hud;
}

/// A full-screen question or panel of the mission: a backdrop with a window in the middle.
GameObject& Popup(std::string_view name, GameObject& parent, Vector2 window, bool shown = false) {
  // Returns the outer panel, not the window, so callers parent their content to the full screen.
  // Centre offsets still fit, as the window is centred as well: in the pause panel, 640 tall,
  // buttons at 170 reach 170 + 65 = 235 of the 320 above the middle. The window is made first so
  // that the content lies over it.
  GameObject& panel = ui::Node(name, parent, shown);
  ui::Backdrop(panel);
  ui::Window(panel, window);
  return panel;
}

void BuildScreens(GameContent& content, CounterTerroristGameManager& mission, TimeManager& clock, GameObject& hudControls) {
  GameplayUI& g = mission.gameplayUI;
  GameObject& screens = ui::MakeCanvas("Screens", nullptr, 5).gameObject();

  GameObject& pause = Popup("PausePanel", screens, {700.0f, 640.0f});
  pause.AddComponent<ShowHideBannerAds>();
  g.pausePanel = &pause;
  g.resumeButton = &ui::At(ui::MakeButton("Resume", pause), Anchor::Centre, {0.0f, 170.0f}, {440.0f, 130.0f});
  g.restartButtons.emplace_back(&ui::At(ui::MakeButton("Restart", pause), Anchor::Centre, {0.0f, 0.0f}, {440.0f, 130.0f}));
  g.homeButtons.emplace_back(&ui::At(ui::MakeButton("Home", pause), Anchor::Centre, {0.0f, -170.0f}, {440.0f, 130.0f}));

  GameObject& complete = EndScreen("LevelCompletePanel", screens);
  g.levelCompletePanel = &complete;
  ui::At(ui::MakeText("CompleteTitle", complete, "MISSION COMPLETE"), Anchor::Top, {0.0f, -20.0f}, {1000.0f, 100.0f});
  ui::At(ui::Node("Stars", complete), Anchor::Top, {0.0f, -120.0f}, {500.0f, 80.0f});
  complete.transform().Find("Stars")->gameObject().AddComponent<PlayStarSound>();
  EndFigures(complete, g);
  GameObject& doubleWin = ui::Node("DoubleCoinsOffer", complete);
  ui::At(doubleWin, Anchor::Bottom, {0.0f, 340.0f}, {900.0f, 130.0f});
  g.doubleCoinsPanels.emplace_back(&doubleWin);
  g.extraCoinsText = &ui::At(ui::MakeText("ExtraCoinsText", doubleWin), Anchor::Left, {0.0f, 0.0f}, {520.0f, 110.0f});
  g.doubleCoinsButton.emplace_back(&ui::At(ui::MakeButton("DoubleCoins", doubleWin), Anchor::Right, {0.0f, 0.0f},
                                           {340.0f, 120.0f}));
  g.nextLevelButton = &ui::MakeButton("Next", complete);
  g.restartButtons.emplace_back(&ui::MakeButton("Restart", complete));
  g.homeButtons.emplace_back(&ui::MakeButton("Home", complete));
  EndButtons({g.homeButtons.back().get(), g.restartButtons.back().get(), g.nextLevelButton.get()});

  GameObject& failed = EndScreen("LevelFailedPanel", screens);
  g.levelFailedPanel = &failed;
  ui::At(ui::MakeText("FailedTitle", failed, "MISSION FAILED"), Anchor::Top, {0.0f, -20.0f}, {1000.0f, 100.0f});
  EndFigures(failed, g);
  GameObject& doubleLoss = ui::Node("DoubleCoinsOffer", failed);
  ui::At(doubleLoss, Anchor::Bottom, {0.0f, 340.0f}, {1100.0f, 130.0f});
  g.doubleCoinsPanels.emplace_back(&doubleLoss);
  ui::At(ui::MakeText("ExtraCoinsLabel", doubleLoss, "Watch a video to double your coins"), Anchor::Left, {0.0f, 0.0f},
         {720.0f, 110.0f});
  g.doubleCoinsButton.emplace_back(&ui::At(ui::MakeButton("DoubleCoins", doubleLoss), Anchor::Right, {0.0f, 0.0f},
                                           {340.0f, 120.0f}));
  g.restartButtons.emplace_back(&ui::MakeButton("Restart", failed));
  g.homeButtons.emplace_back(&ui::MakeButton("Home", failed));
  EndButtons({g.homeButtons.back().get(), g.restartButtons.back().get()});

  GameObject& rate = Popup("RateUsPanel", screens, {900.0f, 500.0f});
  g.rateUsPanel = &rate;
  ui::At(ui::MakeText("RateUsQuestion", rate, "Enjoying the game? Rate us!"), Anchor::Centre, {0.0f, 110.0f},
         {820.0f, 120.0f});
  g.rateUsYesButton = &ui::At(ui::MakeButton("RateYes", rate), Anchor::Centre, {-200.0f, -110.0f}, {340.0f, 130.0f});
  g.rateUsNoButton = &ui::At(ui::MakeButton("RateNo", rate), Anchor::Centre, {200.0f, -110.0f}, {340.0f, 130.0f});

  GameObject& popup = Popup("ModeUnlockPopup", screens, {1000.0f, 560.0f});
  g.modeUnlockPopup = &popup;
  g.modeUnlockDescription = &ui::At(ui::MakeText("ModeUnlockText", popup), Anchor::Centre, {0.0f, 110.0f}, {920.0f, 180.0f});
  g.nextMode = &ui::At(ui::MakeButton("ModeChange", popup), Anchor::Centre, {-220.0f, -140.0f}, {380.0f, 130.0f});
  g.nextLevel = &ui::At(ui::MakeButton("Close", popup), Anchor::Centre, {220.0f, -140.0f}, {380.0f, 130.0f});

  GameObject& extraTime = Popup("ExtraTimePanel", screens, {960.0f, 520.0f});
  clock.getExtraTimePanel = &extraTime;
  ui::At(ui::MakeText("ExtraTimeQuestion", extraTime, "Watch a video for more time?"), Anchor::Centre, {0.0f, 110.0f},
         {880.0f, 120.0f});
  ui::At(ui::MakeButton("GetExtraTime", extraTime), Anchor::Centre, {-220.0f, -120.0f}, {380.0f, 130.0f})
      .onClick.AddListener(&clock, [&clock] { clock.ButtonClicked("GetExtraTime"); });
  ui::At(ui::MakeButton("NoExtraTime", extraTime), Anchor::Centre, {220.0f, -120.0f}, {380.0f, 130.0f})
      .onClick.AddListener(&clock, [&clock] { clock.ButtonClicked("NoExtraTime"); });
  // Over the question while it shows; closing it goes back to the question, to try again or
  // say no.
  GameObject& noVideo = Popup("NoRewardedVideo", extraTime, {800.0f, 400.0f});
  ui::At(ui::MakeText("NoRewardedVideoText", noVideo, "No video available right now"), Anchor::Centre, {0.0f, 70.0f},
         {720.0f, 120.0f});
  ui::At(ui::MakeButton("CloseNoVideo", noVideo), Anchor::Centre, {0.0f, -100.0f}, {340.0f, 120.0f})
      .onClick.AddListener(&noVideo, [&noVideo] { noVideo.SetActive(false); });
  clock.noRewardedVideoPanel = &noVideo;

  // Settings: opened from the in-mission controls.
  const GameData& game = content.data().game;
  GameObject& holder = ui::Node("Settings", screens);
  SettingsPanel& settings = holder.AddComponent<SettingsPanel>();
  SettingsUI& s = settings.settingsUI;
  GameObject& panel = Popup("SettingPanel", holder, {1100.0f, 800.0f});
  s.settingPanel = &panel;
  const SettingsValues defaults;
  s.soundsToggle = &ui::At(ui::MakeToggle("Sound", panel, defaults.soundOn), Anchor::Centre, {0.0f, 240.0f}, {200.0f, 110.0f});
  s.soundSlider = &ui::At(ui::MakeSlider("Volume", panel, 0.0f, 1.0f, defaults.soundVolume), Anchor::Centre,
                          {0.0f, 100.0f}, {700.0f, 100.0f});
  s.sennsitivitySlider = &ui::At(ui::MakeSlider("Sensitivity", panel, game.sensitivity.min, game.sensitivity.max,
                                                defaults.sensitivityValue),
                                 Anchor::Centre, {0.0f, -30.0f}, {700.0f, 100.0f});
  s.strafeSlider = &ui::At(ui::MakeSlider("Strafe", panel, game.strafe.min, game.strafe.max, defaults.strafeValue),
                           Anchor::Centre, {0.0f, -160.0f}, {700.0f, 100.0f});
  s.backToGameplayButton = &ui::At(ui::MakeButton("DisableSettings", panel), Anchor::Centre, {0.0f, -300.0f},
                                   {340.0f, 120.0f});
  s.settingsButton = &ui::At(ui::MakeButton("EnableSettings", hudControls), Anchor::TopRight, {-200.0f, -36.0f},
                             {140.0f, 140.0f});
}

}  // namespace

// Each step supplies what a later one takes: the roster feeds spawner and pools, the weapon
// selection is passed to the rig, the rig to the HUD, and the HUD's controls to the screens.
// Moving a step means checking both these links and the order of waking.
void BuildGameplayScene(GameContent& content) {
  const ContentData& data = content.data();
  const int section = content.chosenSection();
  const int level = content.chosenLevel();
  std::vector<int> roster = RosterFor(data.enemies, section, level);
  // With no roster for this section and level, each variant takes part: three variants give 0, 1,
  // 2. Otherwise the pool and the spawner would be left without enemies.
  if (roster.empty()) {
    for (std::size_t v = 0; v < data.enemies.variants.size(); ++v) roster.push_back(static_cast<int>(v));
  }

  GameObject::Create("SceneBehaviours").AddComponent<SetAudioListenerVolume>();
  ClipPlayer::Prewarm();

  CounterTerroristGameManager& mission = GameObject::Create("GameManager").AddComponent<CounterTerroristGameManager>();
  mission.gameSettings = data.game.gameSettings;
  // What a mission in testing mode would play; otherwise replaced by the chosen level.
  mission.levelDetails = content.levelData().levels[static_cast<std::size_t>(section)];
  // Indexed by section, like the level details above, and not by the chosen level; both lists need
  // an entry for each section that can be chosen.
  mission.sceneSettings = content.globalData().sceneSettings[static_cast<std::size_t>(section)];

  GameObject& clockObject = GameObject::Create("TimeManager");
  TimeManager& clock = clockObject.AddComponent<TimeManager>();
  AudioSource& warning = clockObject.AddComponent<AudioSource>();
  // Turned off so that the warning is not heard as the mission starts; the clock gets the source
  // below and decides when to play it.
  warning.SetPlayOnAwake(false);
  warning.SetClip(&content.ClipNamed(data.sounds.timeWarningClip));
  clock.lessTimeRemainingAudio = &warning;

  WaveSpawner& spawner = GameObject::Create("WaveSpawner").AddComponent<WaveSpawner>();
  for (int v : roster) spawner.enemiesList.push_back(content.enemyTemplates()[static_cast<std::size_t>(v)]);
  spawner.companionNPC = &content.companionTemplate();
  // BuildPools passes the same figure to LargestWaveOf. If the spawner were given a larger one,
  // its waves could outgrow the pool.
  spawner.nextWaveEnemiesIncrement = data.game.nextWaveEnemiesIncrement;

  ChangeEnemyMaterials& looks = GameObject::Create("EnemyLooks").AddComponent<ChangeEnemyMaterials>();
  looks.enemyMaterial = &content.enemyMaterial();
  // One texture per look named in the data, in that order, alongside the single enemy material set
  // above.
  for (const std::string& look : data.enemies.looks) looks.materialAlbedos.emplace_back(&content.TextureNamed(look));

  BuildPools(content, roster);
  BuildSections(content, mission);

  GameObject& loadoutObject = GameObject::Create("WeaponSelection");
  WeaponSelection& loadout = loadoutObject.AddComponent<WeaponSelection>();
  // Needs the weapon selection to exist, as it is passed in. The rig is then shared: the mission
  // gets its root, the HUD the whole of it.
  const PlayerRig rig = BuildPlayerRig(content, loadout);
  mission.player = rig.root;

  const Hud hud = BuildHud(content, mission, clock, spawner, loadout, rig);
  BuildScreens(content, mission, clock, *hud.controls);
}

}  // namespace fieldops

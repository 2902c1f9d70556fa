// "MainMenu": every screen between two missions. The main menu screen, the weapon selection
// (with its 3D models), the section map and the level list are shown and hidden by the menu
// controller; the settings panel (with the reset control) and the daily-reward calendar sit on
// top of them.

#include <string>

#include "content/game_content.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/data_deletion_script.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/grid_layout_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_mask_2d.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/rect_transform.h"
#include "frontend/daily_reward_ui.h"
#include "frontend/daily_rewards_interface.h"
#include "frontend/exit_panel_script.h"
#include "frontend/garage_rotation_script.h"
#include "frontend/level_selection_manager.h"
#include "frontend/main_menu_manager.h"
#include "frontend/settings_panel.h"
#include "frontend/weapon_selection_manager.h"
#include "kits/rewards/local_daily_rewards.h"
#include "kits/tween/tween_animation.h"
#include "services/play_swoosh_sound.h"
#include "services/set_audio_listener_volume.h"
#include "services/user_consent_manager.h"
#include "util/on_enable_disable_scene_object.h"
#include "util/toggle_time_scale.h"

namespace fieldops {

namespace {

using ui::Anchor;

/// A whole screen over the ones beneath it: it fills the canvas and catches every press that no
/// control of its own takes.
void FullScreen(GameObject& screen) { ui::Backdrop(screen).GetComponent<Image>()->SetColor(Color{0.1f, 0.1f, 0.12f, 1.0f}); }

/// A screen that slides in when shown, with the panel swoosh timed to its end.
void SlideIn(GameObject& screen) {
  screen.transform().SetLocalPosition({0.0f, -120.0f, 0.0f});
  TweenAnimation& slide = screen.AddComponent<TweenAnimation>();
  slide.endValue = Vector3::zero();
  slide.duration = 0.4f;
  screen.AddComponent<PlaySwooshSound>();
}

void WireTo(MainMenuManager& menu, Button& button, const char* name) {
  button.onClick.AddListener(&menu, [&menu, name] { menu.ButtonClicked(name); });
}

struct WeaponScreen {
  GameObject* root = nullptr;
  Button* play = nullptr;
  Button* back = nullptr;
  GameObject* icon = nullptr;
  EventTrigger* turnArea = nullptr;
};

WeaponScreen BuildWeaponScreen(GameContent& content, GameObject& canvas, WeaponSelectionUIMM& w) {
  WeaponScreen out;
  GameObject& screen = ui::Node("WeaponSelectionScreen", canvas, false);
  FullScreen(screen);
  SlideIn(screen);
  out.root = &screen;
  w.weaponselectionUI = &screen;
  // The gun's name at the top, its model in the middle between the arrows, its figures on the
  // left, prices and purchases along the bottom.
  w.weaponNameText = &ui::At(ui::MakeText("WeaponName", screen), Anchor::Top, {0.0f, -40.0f}, {800.0f, 90.0f});
  w.weaponDetailsText = &ui::At(ui::MakeText("WeaponDetails", screen), Anchor::Top, {0.0f, -140.0f}, {800.0f, 60.0f});

  GameObject& stats = ui::Node("StatsPanel", screen);
  ui::At(stats, Anchor::Left, {60.0f, 60.0f}, {560.0f, 420.0f});
  w.statsPanel = &stats;
  Sprite& bar = content.SpriteNamed("ui_stat_bar");
  Sprite& preview = content.SpriteNamed("ui_stat_bar_preview");
  auto row = [&](std::string_view name, int index, Ref<Text>& text, Ref<Image>& fill, Ref<Image>& upgrade) {
    const float y = -20.0f - 100.0f * static_cast<float>(index);
    text = &ui::At(ui::MakeText(name, stats), Anchor::TopLeft, {0.0f, y}, {200.0f, 60.0f});
    const std::string barName(name);
    upgrade = &ui::At(ui::MakeImage(barName + "Preview", stats, &preview, true), Anchor::TopRight, {0.0f, y - 15.0f},
                      {340.0f, 30.0f});
    fill = &ui::At(ui::MakeImage(barName + "Bar", stats, &bar, true), Anchor::TopRight, {0.0f, y - 15.0f}, {340.0f, 30.0f});
  };
  row("Damage", 0, w.weaponDamageText, w.damageFillImage, w.damageMaxFillBasedOnCoins);
  row("Force", 1, w.weaponForceText, w.forceFillImage, w.forceMaxFillBasedOnCoins);
  row("Range", 2, w.weaponRangeText, w.rangeFillImage, w.rangeMaxFillBasedOnCoins);
  row("FireRate", 3, w.weaponFireRateText, w.fireRateFillImage, w.fireRateMaxFillBasedOnCoins);

  // Where a finger turns the model: the space between the arrows, under every control. The model
  // itself is no widget, so presses (and drags) reach it through this area.
  Image& turnArea = ui::At(ui::MakeImage("ModelTurnArea", screen), Anchor::Centre, {0.0f, 40.0f}, {560.0f, 440.0f});
  turnArea.SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
  turnArea.SetRaycastTarget(true);
  out.turnArea = &turnArea.gameObject().AddComponent<EventTrigger>();
  w.weaponLockedImage = &ui::At(ui::MakeImage("Locked", screen), Anchor::Centre, {0.0f, 200.0f}, {96.0f, 96.0f}).gameObject();
  w.weaponEquippedImage = &ui::At(ui::MakeImage("Equipped", screen), Anchor::Centre, {0.0f, 200.0f}, {96.0f, 96.0f}).gameObject();
  w.weaponLeftButton = &ui::At(ui::MakeButton("LEFT", screen), Anchor::Centre, {-340.0f, 40.0f}, {120.0f, 140.0f});
  w.weaponRightButton = &ui::At(ui::MakeButton("RIGHT", screen), Anchor::Centre, {340.0f, 40.0f}, {120.0f, 140.0f});
  // Bottom row, right to left: play (or the map), then the purchases; grenades at the left.
  out.play = &ui::At(ui::MakeButton("MainMenuPlay", screen), Anchor::BottomRight, {-40.0f, 40.0f}, {340.0f, 130.0f});
  w.playButton = out.play;
  w.upgradeWeaponButton = &ui::At(ui::MakeButton("UPGRADEWEAPON", screen), Anchor::BottomRight, {-760.0f, 40.0f},
                                  {340.0f, 130.0f});
  w.unlockByCoinsButton = &ui::At(ui::MakeButton("UNLOCKBYCOINS", screen), Anchor::BottomRight, {-1120.0f, 40.0f},
                                  {340.0f, 130.0f});
  w.weaponPriceText = &ui::At(ui::MakeText("Price", screen), Anchor::BottomRight, {-1120.0f, 180.0f}, {340.0f, 60.0f});
  w.upgradePriceText = &ui::At(ui::MakeText("UpgradePrice", screen), Anchor::BottomRight, {-760.0f, 180.0f}, {340.0f, 60.0f});
  w.addGrenadesButton = &ui::At(ui::MakeButton("ADDGRENADES", screen), Anchor::BottomLeft, {40.0f, 40.0f}, {340.0f, 130.0f});
  w.addGrenadesText = &ui::At(ui::MakeText("Grenades", screen), Anchor::BottomLeft, {40.0f, 180.0f}, {340.0f, 60.0f});
  // Inside the screen: whether it shows tells the menu that the weapon selection is up.
  out.back = &ui::At(ui::MakeButton("WeaponsBack", screen), Anchor::TopLeft, {40.0f, -30.0f}, {140.0f, 120.0f});
  out.icon = &ui::At(ui::MakeImage("WSCpIcon", screen), Anchor::TopLeft, {200.0f, -40.0f}, {100.0f, 100.0f}).gameObject();
  return out;
}

void BuildWeaponModels(GameContent& content, GameObject& parent, WeaponSelectionUIMM& w, EventTrigger& turnArea) {
  const auto& catalogue = content.data().weapons.catalogue;
  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    // The first entry is the one on display when the screen opens.
    GameObject& model = ui::Node(catalogue[k].model, parent, k == 0);
    GarageRotationScript& turn = model.AddComponent<GarageRotationScript>();
    EventTrigger& trigger = model.AddComponent<EventTrigger>();
    turn.eventTrigger = &trigger;
    trigger.AddEntry(EventTriggerType::Drag).callback.AddListener(&turn, &GarageRotationScript::OnPointerDrag);
    trigger.AddEntry(EventTriggerType::EndDrag).callback.AddListener(&turn, &GarageRotationScript::OnEndDrag);
    turnArea.AddEntry(EventTriggerType::Drag).callback.AddListener(&turn, &GarageRotationScript::OnPointerDrag);
    turnArea.AddEntry(EventTriggerType::EndDrag).callback.AddListener(&turn, &GarageRotationScript::OnEndDrag);
    w.weapons.emplace_back(&model);
  }
}

void BuildDailyRewards(GameContent& content, MainMenuManager& menu) {
  const RewardsData& rewards = content.data().rewards;
  // Its own layer over every menu screen, with a backdrop: while it shows only its controls
  // take presses.
  Canvas& canvas = ui::MakeCanvas("DailyRewards", nullptr, 10);
  GameObject& root = canvas.gameObject();
  root.AddComponent<Image>().SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
  GameObject& window = ui::Window(root, {1500.0f, 800.0f});
  LocalDailyRewards& service = root.AddComponent<LocalDailyRewards>();
  service.keepOpen = rewards.keepOpen;
  service.dayLengthSeconds = rewards.dayLengthSeconds;
  service.clock = content.rewardClock();
  for (const DailyRewardData& r : rewards.rewards) {
    service.rewards.push_back({r.unit, r.amount, &content.SpriteNamed(r.picture)});
  }
  DailyRewardsInterface& panel = root.AddComponent<DailyRewardsInterface>();
  panel.canvas = &canvas;
  panel.mainMenuManager = &menu;

  GameObject& tiles = ui::Node("Days", window);
  GridLayoutGroup& grid = tiles.AddComponent<GridLayoutGroup>();
  grid.SetCellSize({180.0f, 240.0f});
  grid.SetSpacing({20.0f, 20.0f});
  ui::At(tiles, Anchor::Centre, {0.0f, 60.0f}, {1400.0f, 260.0f});
  Button& claim = ui::At(ui::MakeButton("Claim", window), Anchor::Bottom, {0.0f, 50.0f}, {400.0f, 130.0f});
  for (std::size_t d = 1; d <= rewards.rewards.size(); ++d) {
    GameObject& tile = ui::Node("Day" + std::to_string(d), tiles);
    tile.AddComponent<RectTransform>();
    DailyRewardUI& day = tile.AddComponent<DailyRewardUI>();
    day.showRewardName = rewards.showRewardName;
    // The tile's press area: a tap anywhere on it reaches the tile's button.
    Image& background = ui::MakeImage("DayTile", tile);
    ui::Stretch(background.gameObject());
    background.SetRaycastTarget(true);
    day.imageRewardBackground = &background;
    day.textDay = &ui::At(ui::MakeText("DayText", tile), Anchor::Top, {0.0f, -10.0f}, {170.0f, 50.0f});
    day.imageReward = &ui::At(ui::MakeImage("Picture", tile), Anchor::Centre, {0.0f, 0.0f}, {110.0f, 110.0f});
    day.textReward = &ui::At(ui::MakeText("RewardText", tile), Anchor::Bottom, {0.0f, 10.0f}, {170.0f, 50.0f});
    day.spriteClaim = &content.SpriteNamed("ui_reward_tile_claim");
    day.spriteUnclaimed = &content.SpriteNamed("ui_reward_tile_unclaimed");
    day.spriteAvailableUnclaimed = &ui::Node("Available", tile, false);
    ui::Stretch(*day.spriteAvailableUnclaimed);
    // The tile that can be claimed now claims when tapped, like the claim button.
    Button& tap = tile.AddComponent<Button>();
    tap.onClick.AddListener(&claim, [&claim] { claim.Press(); });
    panel.dailyRewardObjects.emplace_back(&tile);
  }
  panel.buttonClaim = &claim;
  panel.buttonCloseWindow = &ui::At(ui::MakeButton("CloseWindow", window), Anchor::TopRight, {-20.0f, -20.0f},
                                    {120.0f, 120.0f});
  panel.textTimeDue = &ui::At(ui::MakeText("TimeDue", window), Anchor::Top, {0.0f, -40.0f}, {900.0f, 80.0f});
  GameObject& won = ui::Node("RewardPanel", root, false);
  ui::Backdrop(won);
  ui::Window(won, {800.0f, 600.0f});
  panel.panelReward = &won;
  panel.textReward = &ui::At(ui::MakeText("RewardText", won), Anchor::Centre, {0.0f, 170.0f}, {720.0f, 90.0f});
  panel.imageReward = &ui::At(ui::MakeImage("RewardPicture", won), Anchor::Centre, {0.0f, 20.0f}, {180.0f, 180.0f});
  panel.buttonCloseReward = &ui::At(ui::MakeButton("CloseReward", won), Anchor::Centre, {0.0f, -200.0f}, {340.0f, 120.0f});
}

void BuildSettings(GameContent& content, GameObject& canvas, GameObject*& panelObject) {
  const GameData& game = content.data().game;
  // The control that opens the panel lies beneath it.
  Button& open = ui::At(ui::MakeButton("EnableSettings", canvas), Anchor::TopRight, {-400.0f, -30.0f}, {120.0f, 120.0f});
  GameObject& holder = ui::Node("Settings", canvas);
  SettingsPanel& settings = holder.AddComponent<SettingsPanel>();
  SettingsUI& s = settings.settingsUI;
  GameObject& panel = ui::Node("SettingPanel", holder, false);
  ui::Backdrop(panel);
  ui::Window(panel, {1100.0f, 860.0f});
  panelObject = &panel;
  s.settingPanel = &panel;
  const SettingsValues defaults;
  s.soundsToggle = &ui::At(ui::MakeToggle("Sound", panel, defaults.soundOn), Anchor::Centre, {0.0f, 280.0f}, {200.0f, 110.0f});
  s.soundSlider = &ui::At(ui::MakeSlider("Volume", panel, 0.0f, 1.0f, defaults.soundVolume), Anchor::Centre,
                          {0.0f, 150.0f}, {700.0f, 100.0f});
  s.sennsitivitySlider = &ui::At(ui::MakeSlider("Sensitivity", panel, game.sensitivity.min, game.sensitivity.max,
                                                defaults.sensitivityValue),
                                 Anchor::Centre, {0.0f, 30.0f}, {700.0f, 100.0f});
  s.strafeSlider = &ui::At(ui::MakeSlider("Strafe", panel, game.strafe.min, game.strafe.max, defaults.strafeValue),
                           Anchor::Centre, {0.0f, -90.0f}, {700.0f, 100.0f});
  s.backToGameplayButton = &ui::At(ui::MakeButton("DisableSettings", panel), Anchor::Centre, {200.0f, -300.0f},
                                   {340.0f, 120.0f});
  // The reset control: wipes the saved game (see DataDeletionScript).
  DataDeletionScript& reset = panel.AddComponent<DataDeletionScript>();
  reset.levelData = &content.levelData();
  reset.globalData = &content.globalData();
  reset.weaponData = &content.weaponData();
  ui::At(ui::MakeButton("ClearData", panel), Anchor::Centre, {-200.0f, -300.0f}, {340.0f, 120.0f})
      .onClick.AddListener(&reset, &DataDeletionScript::ClearData);
  s.settingsButton = &open;
}

}  // namespace

void BuildMainMenuScene(GameContent& content) {
  GameObject& behaviours = GameObject::Create("SceneBehaviours");
  behaviours.AddComponent<SetTimeScaleToOne>();
  behaviours.AddComponent<SetAudioListenerVolume>();

  MainMenuManager& menu = GameObject::Create("MainMenuManager").AddComponent<MainMenuManager>();
  MainMenuUI& m = menu.mainMenuUi;
  WeaponSelectionManager& weapons = GameObject::Create("WeaponSelectionManager").AddComponent<WeaponSelectionManager>();
  weapons.enableTesting = content.data().game.weaponSelectionTesting;
  WeaponSelectionUIMM& w = weapons.weaponSelectionUI;

  GameObject& canvas = ui::MakeCanvas("MainMenuCanvas").gameObject();
  GameObject& topBar = ui::Node("TopBar", canvas);
  ui::Between(topBar, {0.0f, 1.0f}, {1.0f, 1.0f}).SetSizeDelta({0.0f, 180.0f});
  topBar.GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});
  m.topBar = &topBar;
  m.coinsText = &ui::At(ui::MakeText("CoinsText", topBar, "0"), Anchor::TopRight, {-40.0f, -30.0f}, {320.0f, 110.0f});
  m.bottomBar = &ui::Node("BottomBar", canvas);
  ui::Between(*m.bottomBar, {0.0f, 0.0f}, {1.0f, 0.0f}).SetSizeDelta({0.0f, 200.0f});
  m.bottomBar->GetComponent<RectTransform>()->SetPivot({0.5f, 0.0f});

  // --- The main menu screen: play in the middle, the shop and the map beside it, the small
  // extras along the bottom ---
  GameObject& mainScreen = ui::Node("MainMenu", canvas);
  m.mainMenu = &mainScreen;
  m.mainMenuPlayButtons.emplace_back(&ui::At(ui::MakeButton("MainMenuPlay", mainScreen), Anchor::Centre, {0.0f, -40.0f},
                                             {460.0f, 160.0f}));
  m.btnWeaponSelection = &ui::At(ui::MakeButton("WeaponSelection", mainScreen), Anchor::Centre, {-520.0f, -40.0f},
                                 {380.0f, 140.0f});
  WireTo(menu, *m.btnWeaponSelection, "WeaponSelection");
  m.mapsButton = &ui::At(ui::MakeButton("LoadMaps", mainScreen), Anchor::Centre, {520.0f, -40.0f}, {380.0f, 140.0f});
  WireTo(menu, *m.mapsButton, "LoadMaps");
  m.rateUsButtons.emplace_back(&ui::At(ui::MakeButton("RateUs", mainScreen), Anchor::BottomLeft, {40.0f, 40.0f},
                                       {140.0f, 120.0f}));
  m.moreAppButtons.emplace_back(&ui::At(ui::MakeButton("MoreApps", mainScreen), Anchor::BottomLeft, {200.0f, 40.0f},
                                        {140.0f, 120.0f}));
  m.consentButton = &ui::At(ui::MakeButton("OpenConsent", mainScreen), Anchor::BottomLeft, {360.0f, 40.0f},
                            {140.0f, 120.0f});
  m.rewardedVideoButtons.emplace_back(&ui::At(ui::MakeButton("WatchVideo", mainScreen), Anchor::BottomRight,
                                              {-40.0f, 40.0f}, {340.0f, 120.0f}));
  m.mmCpIcon = &ui::At(ui::MakeImage("MMCpIcon", mainScreen), Anchor::TopLeft, {40.0f, -40.0f}, {100.0f, 100.0f}).gameObject();

  // --- The exit confirmation, heard only while its parent shows; over every screen ---
  GameObject& exitParent = ui::Node("ExitPanelParent", canvas);
  m.exitPanelParent = &exitParent;
  ExitPanelScript& exit = exitParent.AddComponent<ExitPanelScript>();
  GameObject& exitPanel = ui::Node("ExitPanel", exitParent, false);
  ui::Backdrop(exitPanel);
  ui::Window(exitPanel, {900.0f, 480.0f});
  ui::At(ui::MakeText("ExitQuestion", exitPanel, "Do you want to quit?"), Anchor::Centre, {0.0f, 100.0f}, {800.0f, 110.0f});
  exit.exitPanel = &exitPanel;
  exit.exitButton = &ui::At(ui::MakeButton("ExitYes", exitPanel), Anchor::Centre, {-200.0f, -100.0f}, {340.0f, 130.0f});
  ui::At(ui::MakeButton("ExitNo", exitPanel), Anchor::Centre, {200.0f, -100.0f}, {340.0f, 130.0f})
      .onClick.AddListener(&exit, [&exitPanel] { exitPanel.SetActive(false); });

  // --- Weapon selection ---
  const WeaponScreen weaponScreen = BuildWeaponScreen(content, canvas, w);
  m.weaponSelectionUI.emplace_back(weaponScreen.root);
  m.mainMenuPlayButtons.emplace_back(weaponScreen.play);
  m.btnWeaponBack = weaponScreen.back;
  // The screen's play button gives way to the upgrade button while an upgrade is affordable;
  // the map is reachable from here all the same.
  WireTo(menu,
         ui::At(ui::MakeButton("LoadMaps", *weaponScreen.root), Anchor::BottomRight, {-400.0f, 40.0f}, {340.0f, 130.0f}),
         "LoadMaps");
  m.wsCpIcon = weaponScreen.icon;
  // Shown, the screen draws its weapon again: the upgrade button is offered only while the screen
  // shows, so the drawing made at start (screen hidden) cannot offer it on the first visit.
  weaponScreen.root->AddComponent<OnEnableDisableSceneObject>().onEnableSceneObject.AddListener(
      &weapons, [&weapons] { weapons.RefreshView(); });
  GameObject& models = ui::Node("WeaponModels", nullptr);
  m.weaponModelsParent = &models;
  w.weaponsParent = &models;
  BuildWeaponModels(content, models, w, *weaponScreen.turnArea);

  // --- Level selection: the section map, then the level list ---
  GameObject& levelScreen = ui::Node("LevelSelection", canvas, false);
  FullScreen(levelScreen);
  SlideIn(levelScreen);
  m.levelSelection = &levelScreen;
  LevelSelectionManager& levels = levelScreen.AddComponent<LevelSelectionManager>();
  m.levelSelectionScript = &levels;
  LevelSelectionUI& l = levels.levelSelectionUI;
  m.levelsBackButton = &ui::At(ui::MakeButton("LevelBack", levelScreen), Anchor::TopLeft, {40.0f, -30.0f}, {140.0f, 120.0f});
  WireTo(menu,
         ui::At(ui::MakeButton("WeaponSelection", levelScreen), Anchor::BottomLeft, {40.0f, 40.0f}, {340.0f, 130.0f}),
         "WeaponSelection");
  GameObject& map = ui::Node("LevelMap", levelScreen);
  m.levelMapUI = &map.AddComponent<CanvasGroup>();
  // The section cards side by side across the middle.
  GameObject& cards = ui::Node("Sections", map);
  ui::At(cards, Anchor::Centre, {0.0f, 40.0f}, {1800.0f, 420.0f});
  GridLayoutGroup& cardGrid = cards.AddComponent<GridLayoutGroup>();
  cardGrid.SetCellSize({340.0f, 420.0f});
  cardGrid.SetSpacing({25.0f, 25.0f});
  l.sectionsContainer = &cards;
  Button& mapPlay = ui::At(ui::MakeButton("MainMenuPlay", map), Anchor::BottomRight, {-40.0f, 40.0f}, {340.0f, 130.0f});
  l.levelPlayButton = &mapPlay.gameObject();
  m.mainMenuPlayButtons.emplace_back(&mapPlay);
  GameObject& list = ui::Node("LevelList", levelScreen, false);
  m.levelSelectionUI = &list.AddComponent<CanvasGroup>();
  l.levelUIParent = &list;
  // The level buttons in one row that scrolls inside a viewport across the screen. The
  // scroller's authored start (LevelSelectionManager::kLevelRowStartX) puts the row's right end
  // there, so the row is as long as that start minus one cell and a margin: the first level
  // then shows one cell in from the left, and a scrolled row shows the newest levels from the
  // left edge on.
  GameObject& viewport = ui::Node("Viewport", list);
  ui::Between(viewport, {0.0f, 0.5f}, {1.0f, 0.5f}).SetSizeDelta({-80.0f, 200.0f});
  viewport.AddComponent<RectMask2D>();
  GameObject& row = ui::Node("Levels", viewport);
  RectTransform& rowRect = row.AddComponent<RectTransform>();
  // A finger swipes the row along to reach the levels outside the viewport.
  viewport.AddComponent<ScrollRect>().content = &rowRect;
  rowRect.SetAnchorMin({0.0f, 0.5f});
  rowRect.SetAnchorMax({0.0f, 0.5f});
  rowRect.SetPivot({1.0f, 0.5f});
  rowRect.SetSizeDelta({LevelSelectionManager::kLevelRowStartX - 180.0f, 170.0f});
  rowRect.SetAnchoredPosition({LevelSelectionManager::kLevelRowStartX, 0.0f});
  levels.levelsGrid = &row.AddComponent<GridLayoutGroup>();
  levels.levelsGrid->SetCellSize({150.0f, 150.0f});
  levels.levelsGrid->SetSpacing({0.0f, 0.0f});
  levels.levelsGrid->SetPadding({0.0f, 0.0f, 10.0f, 10.0f});
  levels.levelsGrid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  levels.levelsGrid->SetConstraintCount(1);
  l.levelContainerContainer = &row;
  m.mainMenuPlayButtons.emplace_back(&ui::At(ui::MakeButton("MainMenuPlay", list), Anchor::BottomRight, {-40.0f, 40.0f},
                                             {340.0f, 130.0f}));

  // --- Settings and the consent copy (it only offers the privacy button here) ---
  GameObject* settingsPanel = nullptr;
  BuildSettings(content, canvas, settingsPanel);
  m.settingsPanel = settingsPanel;
  GameObject& consentObject = ui::Node("ConsentUI", canvas);
  m.consentUI = &consentObject;
  UserConsentManager& consent = consentObject.AddComponent<UserConsentManager>();
  consent.PrivacyButton = &m.consentButton->gameObject();
  consent.Background = &ui::Node("ConsentBackground", consentObject, false);
  ui::Backdrop(*consent.Background);
  // The exit question lies over every screen of the menu and the settings control.
  exitParent.transform().SetSiblingIndex(canvas.transform().childCount() - 1);
  consent.admobTestDeviceID = content.data().game.testDeviceId;

  BuildDailyRewards(content, menu);
}

}  // namespace fieldops

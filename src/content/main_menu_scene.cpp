// "MainMenu": every screen between two missions. The main menu screen, the weapon selection
// (with its 3D models), the section map and the level list are shown and hidden by the menu
// controller; the settings panel (with the reset control) and the daily-reward calendar sit on
// top of them.

#include <string>

#include "content/game_content.h"
#include "content/scene_builders.h"
#include "content/ui_factory.h"
#include "core/data_deletion_script.h"
#include "engine/canvas_group.h"
#include "engine/event_trigger.h"
#include "engine/grid_layout_group.h"
#include "engine/rect_transform.h"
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
#include "util/toggle_time_scale.h"

namespace fieldops {

namespace {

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
};

WeaponScreen BuildWeaponScreen(GameContent& content, GameObject& canvas, WeaponSelectionUIMM& w) {
  WeaponScreen out;
  GameObject& screen = ui::Node("WeaponSelectionScreen", canvas, false);
  SlideIn(screen);
  out.root = &screen;
  w.weaponselectionUI = &screen;
  w.weaponNameText = &ui::MakeText("WeaponName", screen);
  w.weaponDetailsText = &ui::MakeText("WeaponDetails", screen);

  GameObject& stats = ui::Node("StatsPanel", screen);
  w.statsPanel = &stats;
  w.weaponDamageText = &ui::MakeText("Damage", stats);
  w.weaponForceText = &ui::MakeText("Force", stats);
  w.weaponRangeText = &ui::MakeText("Range", stats);
  w.weaponFireRateText = &ui::MakeText("FireRate", stats);
  Sprite& bar = content.SpriteNamed("ui_stat_bar");
  Sprite& preview = content.SpriteNamed("ui_stat_bar_preview");
  w.damageFillImage = &ui::MakeImage("DamageBar", stats, &bar, true);
  w.forceFillImage = &ui::MakeImage("ForceBar", stats, &bar, true);
  w.rangeFillImage = &ui::MakeImage("RangeBar", stats, &bar, true);
  w.fireRateFillImage = &ui::MakeImage("FireRateBar", stats, &bar, true);
  w.damageMaxFillBasedOnCoins = &ui::MakeImage("DamagePreview", stats, &preview, true);
  w.forceMaxFillBasedOnCoins = &ui::MakeImage("ForcePreview", stats, &preview, true);
  w.rangeMaxFillBasedOnCoins = &ui::MakeImage("RangePreview", stats, &preview, true);
  w.fireRateMaxFillBasedOnCoins = &ui::MakeImage("FireRatePreview", stats, &preview, true);

  w.weaponPriceText = &ui::MakeText("Price", screen);
  w.addGrenadesText = &ui::MakeText("Grenades", screen);
  w.weaponLockedImage = &ui::Node("Locked", screen);
  w.weaponEquippedImage = &ui::Node("Equipped", screen);
  w.weaponLeftButton = &ui::MakeButton("LEFT", screen);
  w.weaponRightButton = &ui::MakeButton("RIGHT", screen);
  w.upgradeWeaponButton = &ui::MakeButton("UPGRADEWEAPON", screen);
  w.unlockByCoinsButton = &ui::MakeButton("UNLOCKBYCOINS", screen);
  w.addGrenadesButton = &ui::MakeButton("ADDGRENADES", screen);
  out.play = &ui::MakeButton("MainMenuPlay", screen);
  w.playButton = out.play;
  // Inside the screen: whether it shows tells the menu that the weapon selection is up.
  out.back = &ui::MakeButton("WeaponsBack", screen);
  out.icon = &ui::Node("WSCpIcon", screen);
  return out;
}

void BuildWeaponModels(GameContent& content, GameObject& parent, WeaponSelectionUIMM& w) {
  const auto& catalogue = content.data().weapons.catalogue;
  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    // The first entry is the one on display when the screen opens.
    GameObject& model = ui::Node(catalogue[k].model, parent, k == 0);
    GarageRotationScript& turn = model.AddComponent<GarageRotationScript>();
    EventTrigger& trigger = model.AddComponent<EventTrigger>();
    turn.eventTrigger = &trigger;
    trigger.AddEntry(EventTriggerType::Drag).callback.AddListener(&turn, &GarageRotationScript::OnPointerDrag);
    trigger.AddEntry(EventTriggerType::EndDrag).callback.AddListener(&turn, &GarageRotationScript::OnEndDrag);
    w.weapons.emplace_back(&model);
  }
}

void BuildDailyRewards(GameContent& content, MainMenuManager& menu) {
  const RewardsData& rewards = content.data().rewards;
  GameObject& root = GameObject::Create("DailyRewards");
  root.AddComponent<RectTransform>().SetSizeDelta({1200.0f, 700.0f});
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(10);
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

  GameObject& tiles = ui::Node("Days", root);
  GridLayoutGroup& grid = tiles.AddComponent<GridLayoutGroup>();
  grid.SetCellSize({150.0f, 200.0f});
  tiles.AddComponent<RectTransform>().SetSizeDelta({1100.0f, 220.0f});
  Button& claim = ui::MakeButton("Claim", root);
  for (std::size_t d = 1; d <= rewards.rewards.size(); ++d) {
    GameObject& tile = ui::Node("Day" + std::to_string(d), tiles);
    tile.AddComponent<RectTransform>();
    DailyRewardUI& day = tile.AddComponent<DailyRewardUI>();
    day.showRewardName = rewards.showRewardName;
    day.textDay = &ui::MakeText("DayText", tile);
    day.textReward = &ui::MakeText("RewardText", tile);
    day.imageRewardBackground = &ui::MakeImage("Background", tile);
    day.imageReward = &ui::MakeImage("Picture", tile);
    day.spriteClaim = &content.SpriteNamed("ui_reward_tile_claim");
    day.spriteUnclaimed = &content.SpriteNamed("ui_reward_tile_unclaimed");
    day.spriteAvailableUnclaimed = &ui::Node("Available", tile, false);
    // The tile that can be claimed now claims when tapped, like the claim button.
    Button& tap = tile.AddComponent<Button>();
    tap.onClick.AddListener(&claim, [&claim] { claim.Press(); });
    panel.dailyRewardObjects.emplace_back(&tile);
  }
  panel.buttonClaim = &claim;
  panel.buttonCloseWindow = &ui::MakeButton("CloseWindow", root);
  panel.textTimeDue = &ui::MakeText("TimeDue", root);
  GameObject& won = ui::Node("RewardPanel", root, false);
  panel.panelReward = &won;
  panel.textReward = &ui::MakeText("RewardText", won);
  panel.imageReward = &ui::MakeImage("RewardPicture", won);
  panel.buttonCloseReward = &ui::MakeButton("CloseReward", won);
}

void BuildSettings(GameContent& content, GameObject& canvas, GameObject*& panelObject) {
  const GameData& game = content.data().game;
  GameObject& holder = ui::Node("Settings", canvas);
  SettingsPanel& settings = holder.AddComponent<SettingsPanel>();
  SettingsUI& s = settings.settingsUI;
  GameObject& panel = ui::Node("SettingPanel", holder, false);
  panelObject = &panel;
  s.settingPanel = &panel;
  const SettingsValues defaults;
  s.soundsToggle = &ui::MakeToggle("Sound", panel, defaults.soundOn);
  s.soundSlider = &ui::MakeSlider("Volume", panel, 0.0f, 1.0f, defaults.soundVolume);
  s.sennsitivitySlider = &ui::MakeSlider("Sensitivity", panel, game.sensitivity.min, game.sensitivity.max,
                                         defaults.sensitivityValue);
  s.strafeSlider = &ui::MakeSlider("Strafe", panel, game.strafe.min, game.strafe.max, defaults.strafeValue);
  s.backToGameplayButton = &ui::MakeButton("DisableSettings", panel);
  // The reset control: wipes the saved game (see DataDeletionScript).
  DataDeletionScript& reset = panel.AddComponent<DataDeletionScript>();
  reset.levelData = &content.levelData();
  reset.globalData = &content.globalData();
  reset.weaponData = &content.weaponData();
  ui::MakeButton("ClearData", panel).onClick.AddListener(&reset, &DataDeletionScript::ClearData);
  s.settingsButton = &ui::MakeButton("EnableSettings", canvas);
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
  m.topBar = &topBar;
  m.coinsText = &ui::MakeText("CoinsText", topBar, "0");
  m.bottomBar = &ui::Node("BottomBar", canvas);

  // --- The main menu screen ---
  GameObject& mainScreen = ui::Node("MainMenu", canvas);
  m.mainMenu = &mainScreen;
  m.mainMenuPlayButtons.emplace_back(&ui::MakeButton("MainMenuPlay", mainScreen));
  m.btnWeaponSelection = &ui::MakeButton("WeaponSelection", mainScreen);
  WireTo(menu, *m.btnWeaponSelection, "WeaponSelection");
  m.mapsButton = &ui::MakeButton("LoadMaps", mainScreen);
  WireTo(menu, *m.mapsButton, "LoadMaps");
  m.moreAppButtons.emplace_back(&ui::MakeButton("MoreApps", mainScreen));
  m.rateUsButtons.emplace_back(&ui::MakeButton("RateUs", mainScreen));
  m.rewardedVideoButtons.emplace_back(&ui::MakeButton("WatchVideo", mainScreen));
  m.consentButton = &ui::MakeButton("OpenConsent", mainScreen);
  m.mmCpIcon = &ui::Node("MMCpIcon", mainScreen);

  // --- The exit confirmation, heard only while its parent shows ---
  GameObject& exitParent = ui::Node("ExitPanelParent", canvas);
  m.exitPanelParent = &exitParent;
  ExitPanelScript& exit = exitParent.AddComponent<ExitPanelScript>();
  GameObject& exitPanel = ui::Node("ExitPanel", exitParent, false);
  ui::MakeText("ExitQuestion", exitPanel, "Do you want to quit?");
  exit.exitPanel = &exitPanel;
  exit.exitButton = &ui::MakeButton("ExitYes", exitPanel);
  ui::MakeButton("ExitNo", exitPanel).onClick.AddListener(&exit, [&exitPanel] { exitPanel.SetActive(false); });

  // --- Weapon selection ---
  const WeaponScreen weaponScreen = BuildWeaponScreen(content, canvas, w);
  m.weaponSelectionUI.emplace_back(weaponScreen.root);
  m.mainMenuPlayButtons.emplace_back(weaponScreen.play);
  m.btnWeaponBack = weaponScreen.back;
  // The screen's play button gives way to the upgrade button while an upgrade is affordable;
  // the map is reachable from here all the same.
  WireTo(menu, ui::MakeButton("LoadMaps", *weaponScreen.root), "LoadMaps");
  m.wsCpIcon = weaponScreen.icon;
  GameObject& models = ui::Node("WeaponModels", nullptr);
  m.weaponModelsParent = &models;
  w.weaponsParent = &models;
  BuildWeaponModels(content, models, w);

  // --- Level selection: the section map, then the level list ---
  GameObject& levelScreen = ui::Node("LevelSelection", canvas, false);
  SlideIn(levelScreen);
  m.levelSelection = &levelScreen;
  LevelSelectionManager& levels = levelScreen.AddComponent<LevelSelectionManager>();
  m.levelSelectionScript = &levels;
  LevelSelectionUI& l = levels.levelSelectionUI;
  m.levelsBackButton = &ui::MakeButton("LevelBack", levelScreen);
  WireTo(menu, ui::MakeButton("WeaponSelection", levelScreen), "WeaponSelection");
  GameObject& map = ui::Node("LevelMap", levelScreen);
  m.levelMapUI = &map.AddComponent<CanvasGroup>();
  GameObject& cards = ui::Node("Sections", map);
  l.sectionsContainer = &cards;
  Button& mapPlay = ui::MakeButton("MainMenuPlay", map);
  l.levelPlayButton = &mapPlay.gameObject();
  m.mainMenuPlayButtons.emplace_back(&mapPlay);
  GameObject& list = ui::Node("LevelList", levelScreen, false);
  m.levelSelectionUI = &list.AddComponent<CanvasGroup>();
  l.levelUIParent = &list;
  GameObject& row = ui::Node("Levels", list);
  row.AddComponent<RectTransform>().SetSizeDelta({150.0f * 40.0f, 150.0f});
  levels.levelsGrid = &row.AddComponent<GridLayoutGroup>();
  levels.levelsGrid->SetCellSize({150.0f, 150.0f});
  l.levelContainerContainer = &row;
  m.mainMenuPlayButtons.emplace_back(&ui::MakeButton("MainMenuPlay", list));

  // --- Settings and the consent copy (it only offers the privacy button here) ---
  GameObject* settingsPanel = nullptr;
  BuildSettings(content, canvas, settingsPanel);
  m.settingsPanel = settingsPanel;
  GameObject& consentObject = ui::Node("ConsentUI", canvas);
  m.consentUI = &consentObject;
  UserConsentManager& consent = consentObject.AddComponent<UserConsentManager>();
  consent.PrivacyButton = &m.consentButton->gameObject();
  consent.Background = &ui::Node("ConsentBackground", consentObject, false);
  consent.admobTestDeviceID = content.data().game.testDeviceId;

  BuildDailyRewards(content, menu);
}

}  // namespace fieldops

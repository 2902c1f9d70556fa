/*
 * Gives a front-end test a small running game that it can drive frame by frame and inspect from
 * outside. The fixture's constructor resets static state, fills the content with known numbers,
 * creates the game manager and registers scene builders; Load then runs a builder and one frame,
 * after which MainMenuScene points to the new widgets. Tests change records, profile or
 * preferences first and load afterwards, because the screens read them while initialising. Widget
 * pointers copied from one load must not be used after the next.
 */
#pragma once
// Shared set-up of the front-end tests: a data folder per test, the content of a small game (five
// sections, six weapons with the grenade pack at position 4), the game manager in the first
// scene, and the main menu scene built the way the authored one is laid out: every screen as a
// scene object, the screens' widgets as children, references wired by the builder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/codec/save_records.h"
#include "core/game_events.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/application.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout_rebuilder.h"
#include "engine/widgets/rect_transform.h"
#include "engine/objects/scene_manager.h"
#include "engine/appearance/sprite.h"
#include "engine/storage/storage.h"
#include "engine/widgets/text.h"
#include "frontend/exit_panel_script.h"
#include "frontend/level_item.h"
#include "frontend/level_selection_manager.h"
#include "frontend/main_menu_manager.h"
#include "frontend/section_item.h"
#include "kits/analytics/analytics_service.h"
#include "kits/input/touch_input.h"
#include "support/data_folder.h"

namespace fieldops::test {

inline constexpr double kFrame = 1.0 / 60.0;

using testing::DataFolder;

/// Keeps every design event it is sent.
class RecordingAnalytics final : public AnalyticsService {
 public:
  std::vector<std::string> events;
  void RecordDesignEvent(std::string_view eventName) override { events.emplace_back(eventName); }
  int Count(std::string_view eventName) const {
    int n = 0;
    for (const std::string& e : events) n += e == eventName ? 1 : 0;
    return n;
  }

  // The object is kept across scene loads, so one recorder collects the events of several Load
  // calls. Install it before the first Load, or the events of the menu's first frame are missed.
  static RecordingAnalytics& Install() {
    GameObject& go = GameObject::Create("Analytics");
    Object::DontDestroyOnLoad(&go);
    return go.AddComponent<RecordingAnalytics>();
  }

  // Declaring the copy constructor below suppresses the implicit default constructor, which
  // Install relies on when it adds the component without arguments.
  RecordingAnalytics() = default;
  RecordingAnalytics(const RecordingAnalytics&) = default;
};

// The zero-based index serves as ID, number and name, so section 0 is "SECTION 0" although level
// labels count from 1. An unlocked count of 0 means a closed section.
inline std::shared_ptr<LevelDetails> MakeSection(int section, int unlocked) {
  auto record = std::make_shared<LevelDetails>();
  record->sectionName = "SECTION " + std::to_string(section);
  record->levelID = section;
  record->sectionNum = section;
  record->totalUnlockedLevels = unlocked;
  return record;
}

// Position 0 is unlocked and costs 0. IDs run two ahead of positions (position 4 has ID 6), so
// code that mixes them up picks a different weapon or none.
inline std::shared_ptr<Weapon> MakeWeapon(int position, bool isGrenade) {
  auto weapon = std::make_shared<Weapon>();
  weapon->weaponID = position + 2;
  weapon->weaponName = isGrenade ? "GRENADES" : "GUN " + std::to_string(position);
  weapon->weaponDetails = "details " + std::to_string(position);
  weapon->locked = position != 0;
  weapon->isGrenade = isGrenade;
  WeaponUpgradeSettings settings;
  settings.damage = 20.0f;
  settings.maxDamage = 100.0f;
  settings.force = 10.0f;
  settings.maxForce = 50.0f;
  settings.range = 30.0f;
  settings.maxRange = 90.0f;
  settings.fireRate = 4.0f;
  settings.maxFireRate = 12.0f;
  // A gun's price grows with its position, 2000 at position 2, while the grenade pack costs a flat
  // 3000 instead of the 4000 that position 4 would give.
  settings.price = isGrenade ? 3000 : 1000 * position;
  settings.upgradePrice = 500;
  weapon->weaponUpgradeSettings = settings;
  return weapon;
}

/// The level selection's templates, as the profile holds them.
struct LevelTemplates {
  GameObject* card = nullptr;
  GameObject* levelButton = nullptr;
};

// Builds a section card and a level button and wires the child widgets that SectionItem and
// LevelItem draw into. The level selection reads buttonWidth back as itemWidth, which sets how far
// the level row scrolls. The items' sectionButton and lvlButton are not set here; each item shares
// its object with the Button.
inline LevelTemplates MakeLevelTemplates(float buttonWidth) {
  LevelTemplates t;
  GameObject& card = GameObject::CreateTemplate("SectionCard");
  card.AddComponent<Button>();
  SectionItem& item = card.AddComponent<SectionItem>();
  item.mapCard = &GameObject::Create("MapCard", &card.transform()).AddComponent<Image>();
  item.sectionNameText = &GameObject::Create("Name", &card.transform()).AddComponent<Text>();
  item.modeUnlockDescription = &GameObject::Create("Requirement", &card.transform()).AddComponent<Text>();
  item.sectionImage = &GameObject::Create("Picture", &card.transform()).AddComponent<Image>();
  GameObject& outline = GameObject::Create("Outline", &card.transform());
  outline.SetActive(false);
  item.outlineImage = &outline;
  item.sectionLockedImage = &GameObject::Create("Locked", &card.transform()).AddComponent<Image>();
  t.card = &card;

  GameObject& button = GameObject::CreateTemplate("LevelButton");
  button.AddComponent<RectTransform>().SetSizeDelta(Vector2{buttonWidth, 150.0f});
  button.AddComponent<Button>();
  LevelItem& level = button.AddComponent<LevelItem>();
  level.sectionAndlevelNumberText = &GameObject::Create("Label", &button.transform()).AddComponent<Text>();
  GameObject& levelOutline = GameObject::Create("Outline", &button.transform());
  levelOutline.SetActive(false);
  level.outlineImage = &levelOutline;
  GameObject& star = GameObject::Create("Star", &button.transform());
  star.SetActive(false);
  level.starImage = &star;
  t.levelButton = &button;
  return t;
}

/// The widgets of the main menu scene, for the tests to press and read.
struct MainMenuScene {
  // BuildMainMenu fills in every pointer below, and does so again on each load of "MainMenu".
  // Before the first load they are null, so even Current() must not be called.
  MainMenuManager* menu = nullptr;
  LevelSelectionManager* levels = nullptr;
  GameObject* mainMenu = nullptr;
  GameObject* exitPanelParent = nullptr;
  GameObject* exitPanel = nullptr;
  GameObject* mmIcon = nullptr;
  GameObject* wsIcon = nullptr;
  GameObject* weaponScreen = nullptr;
  GameObject* levelSelection = nullptr;
  GameObject* map = nullptr;
  GameObject* list = nullptr;
  GameObject* levelRow = nullptr;
  GameObject* mapPlayButton = nullptr;
  GameObject* sections = nullptr;
  Button* play = nullptr;
  Button* weaponBack = nullptr;
  Button* levelBack = nullptr;
  Button* watchVideo = nullptr;
  Button* rateUs = nullptr;
  Button* moreApps = nullptr;
  Button* consent = nullptr;
  Button* exitYes = nullptr;
  Text* coins = nullptr;

  /// Which screen shows, by the objects the controller itself tests.
  std::string Current() const {
    if (mainMenu->activeInHierarchy()) return "main menu";
    if (weaponScreen->activeInHierarchy()) return "weapon selection";
    // The map's own flag is on from the start while its LevelSelection parent is hidden, so the
    // check has to include the parents; activeSelf() would report a map that nobody can see.
    if (map->activeInHierarchy()) return "map";
    if (list->activeInHierarchy()) return "level list";
    return "none";
  }
};

/// Builds the main menu scene into `scene`: the main menu screen, the exit confirmation, the
/// weapon selection screen (with its back button), the level selection screen with its map
/// layer showing and its list layer hidden, and bars with the play button and the coin text.
inline void BuildMainMenu(MainMenuScene& scene) {
  GameObject& root = GameObject::Create("MainMenuManager");
  MainMenuManager& menu = root.AddComponent<MainMenuManager>();
  // A reference into the component, not a copy: the assignments at the end of this function must
  // reach the live controller.
  MainMenuUI& ui = menu.mainMenuUi;
  scene.menu = &menu;

  GameObject& mainMenu = GameObject::Create("MainMenu");
  scene.mainMenu = &mainMenu;
  scene.rateUs = &GameObject::Create("RateUs", &mainMenu.transform()).AddComponent<Button>();
  scene.moreApps = &GameObject::Create("MoreApps", &mainMenu.transform()).AddComponent<Button>();
  scene.watchVideo = &GameObject::Create("WatchVideo", &mainMenu.transform()).AddComponent<Button>();
  scene.consent = &GameObject::Create("Privacy", &mainMenu.transform()).AddComponent<Button>();
  scene.mmIcon = &GameObject::Create("MMIcon", &mainMenu.transform());

  // The parent carries ExitPanelScript and stays active while the panel below it is hidden, so the
  // script can run and open the panel. Hiding the parent on other screens stops that.
  GameObject& exitParent = GameObject::Create("ExitPanelParent");
  scene.exitPanelParent = &exitParent;
  GameObject& exitPanel = GameObject::Create("ExitPanel", &exitParent.transform());
  exitPanel.SetActive(false);
  scene.exitPanel = &exitPanel;
  scene.exitYes = &GameObject::Create("Yes", &exitPanel.transform()).AddComponent<Button>();

  GameObject& weaponScreen = GameObject::Create("WeaponSelection");
  weaponScreen.SetActive(false);
  scene.weaponScreen = &weaponScreen;
  scene.weaponBack = &GameObject::Create("Back", &weaponScreen.transform()).AddComponent<Button>();
  // Unlike the main menu icon, this one is no child of its screen, so it does not appear or vanish
  // with it and has to be switched separately.
  scene.wsIcon = &GameObject::Create("WSIcon");
  scene.wsIcon->SetActive(false);

  GameObject& levelSelection = GameObject::Create("LevelSelection");
  // Hidden before the LevelSelectionManager is added further down, so the manager initialises when
  // the screen first shows, with its references already set.
  levelSelection.SetActive(false);
  scene.levelSelection = &levelSelection;
  GameObject& map = GameObject::Create("Map", &levelSelection.transform());
  scene.map = &map;
  scene.sections = &GameObject::Create("Sections", &map.transform());
  scene.mapPlayButton = &GameObject::Create("MapPlay", &map.transform());
  GameObject& list = GameObject::Create("LevelList", &levelSelection.transform());
  list.SetActive(false);
  scene.list = &list;
  GameObject& row = GameObject::Create("LevelRow", &list.transform());
  row.AddComponent<RectTransform>();
  scene.levelRow = &row;
  scene.levelBack = &GameObject::Create("Back", &levelSelection.transform()).AddComponent<Button>();

  GameObject& bottomBar = GameObject::Create("BottomBar");
  scene.play = &GameObject::Create("Play", &bottomBar.transform()).AddComponent<Button>();
  GameObject& topBar = GameObject::Create("TopBar");
  scene.coins = &GameObject::Create("Coins", &topBar.transform()).AddComponent<Text>();

  LevelSelectionManager& levels = levelSelection.AddComponent<LevelSelectionManager>();
  levels.levelSelectionUI.sectionsContainer = scene.sections;
  levels.levelSelectionUI.levelContainerContainer = &row;
  levels.levelSelectionUI.levelPlayButton = scene.mapPlayButton;
  scene.levels = &levels;

  ExitPanelScript& exit = exitParent.AddComponent<ExitPanelScript>();
  exit.exitButton = scene.exitYes;
  exit.exitPanel = &exitPanel;

  ui.levelsBackButton = scene.levelBack;
  ui.consentButton = scene.consent;
  ui.btnWeaponBack = scene.weaponBack;
  ui.mainMenuPlayButtons = {scene.play};
  ui.moreAppButtons = {scene.moreApps};
  ui.rateUsButtons = {scene.rateUs};
  ui.rewardedVideoButtons = {scene.watchVideo};
  ui.mainMenu = &mainMenu;
  ui.levelSelection = &levelSelection;
  ui.levelMapUI = &map.AddComponent<CanvasGroup>();
  ui.levelSelectionUI = &list.AddComponent<CanvasGroup>();
  ui.topBar = &topBar;
  ui.bottomBar = &bottomBar;
  ui.exitPanelParent = &exitParent;
  ui.mmCpIcon = scene.mmIcon;
  ui.wsCpIcon = scene.wsIcon;
  ui.weaponSelectionUI = {&weaponScreen};
  ui.coinsText = scene.coins;
  ui.levelSelectionScript = &levels;
}

/// One run of the game: the data folder, the content, an engine with the game manager in the
/// first scene, and the build list "MainMenu", "Loading", "Gameplay". Scenes a test needs are
/// built by the builders it sets before loading them.
class GameFixture : public ::testing::Test {
 protected:
  // The calls at the top clear static state that outlives a single test, such as held keys, opened
  // links and the mode-change flag. Content comes next, then the manager that points to it, then
  // the scenes. Nothing is loaded until a test calls Load, so the content can still be changed
  // after this constructor.
  GameFixture() {
    TouchInput::Reset();
    LayoutRebuilder::ResetRecord();
    Application::defaultLinkOpener().Clear();
    MainMenuManager::modeSelection = false;
    for (int s = 0; s < 5; ++s) levelData.levels.push_back(MakeSection(s, s == 0 ? 1 : 0));
    // Index k asks for k + 3 enemies, so level index 6 needs 9; distinct values show which entry
    // was read.
    for (int k = 0; k < 40; ++k) levelData.enemiesToKillCount.push_back(k + 3);
    for (int k = 0; k < 6; ++k) weaponData.weapons.push_back(MakeWeapon(k, k == 4));
    templates = MakeLevelTemplates(150.0f);
    profile.sectoinItem = templates.card;
    profile.levelItem = templates.levelButton;
    for (int s = 0; s < 5; ++s) {
      sprites.push_back(std::make_unique<Sprite>("section" + std::to_string(s)));
      lockedSprites.push_back(std::make_unique<Sprite>("locked" + std::to_string(s)));
      // The profile is given plain pointers. Each Sprite is allocated on its own, so its address
      // stays valid when the vectors grow.
      profile.sectionSprites.emplace_back(sprites.back().get());
      profile.sectionLockedSprites.emplace_back(lockedSprites.back().get());
    }
    profile.unlockMapCard = &openCard;
    profile.lockedMapCard = &closedCard;

    manager = &GameObject::Create("GlobalGameManager").AddComponent<GlobalGameManager>();
    manager->levelData = &levelData;
    manager->weaponData = &weaponData;
    manager->globalData = &profile;

    engine.AddScene("MainMenu", [this] { BuildMainMenu(mainMenuScene); });
    engine.AddScene("Loading", [this] {
      // Looked up when the scene loads, so a test can set it late; calling an empty std::function
      // would throw.
      if (loadingBuilder) loadingBuilder();
    });
    engine.AddScene("Gameplay", [] { GameObject::Create("Mission"); });
  }
  ~GameFixture() override {
    // Runs before the members are destroyed, so handlers registered by this test's objects do not
    // linger into the next test.
    GameEvents::ClearAll();
    TouchInput::Reset();
    MainMenuManager::modeSelection = false;
  }

  /// Loads `scene` and runs its first frame (creation, then the first-frame calls).
  void Load(std::string_view scene) {
    SceneManager::LoadScene(scene);
    engine.Step(kFrame);
  }

  static std::string ActiveScene() { return SceneManager::GetActiveScene().name; }

  // Gives the catalogue's own record, not a copy, so edits reach the screens. The index is not
  // checked: s must be 0 to 4.
  LevelDetails& Section(int s) { return *levelData.levels[static_cast<std::size_t>(s)]; }
  Weapon& WeaponAt(int k) { return *weaponData.weapons[static_cast<std::size_t>(k)]; }

  // Declaration order matters, because members are built from top to bottom and destroyed in
  // reverse. The log capture, the data folder, the content assets and the sprites exist before the
  // engine and outlast it.
  LogCapture log;
  DataFolder folder;
  GlobalGameDataAsset profile;
  LevelDataAsset levelData;
  WeaponDataAsset weaponData;
  Sprite openCard{"openCard"};
  Sprite closedCard{"closedCard"};
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<std::unique_ptr<Sprite>> lockedSprites;
  Engine engine;
  LevelTemplates templates;
  GlobalGameManager* manager = nullptr;
  MainMenuScene mainMenuScene;
  std::function<void()> loadingBuilder;
};

}  // namespace fieldops::test

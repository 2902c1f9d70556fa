/*
 * Builds a complete mission around an engine that tests step by hand. The constructor clears
 * global state, then creates the assets, the services that use them and the scene builders. A test
 * adjusts `setup` and calls LoadMission, which copies the choices into the catalogue and loads
 * "Gameplay"; BuildGameplay then creates the objects and fills the pointers that tests read. From
 * there a test raises events, runs time and looks at the widgets. Those pointers belong to the
 * loaded scene and are replaced by the next LoadMission.
 */
#pragma once
// A small mission world for the mission tests: a surviving game manager with a level catalogue of
// five sections and a profile, the local ad service, a recording analytics service and a sound
// player; and a "Gameplay" scene with the player, five map sections (each a floor of navigation
// data with its sampler), the mission clock and the mission manager with its widget bundle.
// "MainMenu" and "Loading" are empty scenes, so the end-screen buttons can be followed.
//
// The wave spawner and the enemies are not part of it: tests raise their notifications by hand.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_events.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/image.h"
#include "engine/appearance/material.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/storage/preference_store.h"
#include "engine/appearance/render_settings.h"
#include "engine/objects/scene_manager.h"
#include "engine/physics/sphere_collider.h"
#include "engine/storage/storage.h"
#include "engine/widgets/text.h"
#include "engine/time/time.h"
#include "kits/ads/ad_service.h"
#include "kits/ads/local_ad_service.h"
#include "kits/analytics/analytics_service.h"
#include "kits/minimap/mini_map_item.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/shooter_hooks.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/level_section.h"
#include "mission/random_point_on_nav_mesh.h"
#include "mission/time_manager.h"
#include "services/audio_manager.h"

namespace fieldops::testing {

// Every run is cut into frames of this length, so 1.5 s is about 90 frames.
constexpr double kFrame = 1.0 / 60.0;
// Sizes the catalogue, the floors, the skies and the scene roots alike; the list of names in
// BuildAssets has to keep the same length.
constexpr int kSections = 5;
constexpr int kLevels = 40;

/// Records every design event it is sent.
class RecordingAnalytics final : public AnalyticsService {
 public:
  // Kept in order of arrival with repeats, so tests can check both sequence and number.
  std::vector<std::string> events;
  void RecordDesignEvent(std::string_view eventName) override { events.emplace_back(eventName); }
  // Counts exact matches; a name that merely contains the text does not count.
  int Count(std::string_view eventName) const {
    int n = 0;
    for (const std::string& e : events) n += e == eventName ? 1 : 0;
    return n;
  }
  // Declaring the copy constructor suppresses the implicit default one, which the argument-free
  // AddComponent call needs.
  RecordingAnalytics() = default;
  RecordingAnalytics(const RecordingAnalytics&) = default;
};

/// Counts raises of a no-payload game event while it lives.
class EventCounter {
 public:
  // The listener is a plain static function with no object attached, so the live counter is found
  // through current(). There is one such slot for all events: a second counter alive at the same
  // time would take over the hits of the first.
  explicit EventCounter(Event<>& e) : event_(e) {
    current() = this;
    event_.Add(&EventCounter::Hit);
  }
  // The listener goes first and the slot after it, so no raise can reach a counter that is going
  // away.
  ~EventCounter() {
    event_.Remove(&EventCounter::Hit);
    current() = nullptr;
  }
  // A copy would remove the listener and empty the slot when it died, while the original was still
  // counting.
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;
  int count = 0;

 private:
  // The slot is a static inside the function, so the header needs no separate definition and it
  // starts out null.
  static EventCounter*& current() {
    static EventCounter* c = nullptr;
    return c;
  }
  static void Hit() {
    if (current() != nullptr) ++current()->count;
  }
  // Held by reference for the removal in the destructor, so the event has to outlive the counter.
  Event<>& event_;
};

/// What the mission scene is built with; set before LoadMission.
struct MissionSetup {
  // Index into the catalogue, the floors and the skies, from 0 to kSections - 1.
  int section = 0;
  int level = 0;
  // Written over the chosen section's count by LoadMission, so it replaces what BuildAssets stored
  // there.
  int unlockedLevels = 1;
  bool enableTesting = false;
  // Read while the scene is being built; a change after LoadMission has no effect until the next
  // load.
  bool clockOnSlider = false;
  /// Time the ad service takes to load and to play a rewarded video (real seconds).
  float videoLoadSeconds = 0.5f;
  float videoWatchSeconds = 2.0f;
};

class MissionWorld {
 public:
  // Assets live outside the scenes, owned here.
  std::unique_ptr<LevelDataAsset> levels = std::make_unique<LevelDataAsset>();
  // The game manager and the scenes get raw pointers to these assets, so they have to stay alive
  // for as long as the world does.
  std::unique_ptr<GlobalGameDataAsset> profile = std::make_unique<GlobalGameDataAsset>();
  std::unique_ptr<WeaponDataAsset> weapons = std::make_unique<WeaponDataAsset>();
  std::vector<std::unique_ptr<NavMeshData>> floors;
  std::vector<std::unique_ptr<Material>> skies;
  std::vector<std::unique_ptr<AudioClip>> clips;

  // Declared after the assets on purpose. Members are destroyed in reverse order, so the engine
  // goes first, while the clips, skies and floors it may refer to still exist.
  Engine engine;
  GlobalGameManager* game = nullptr;
  LocalAdService* ads = nullptr;
  RecordingAnalytics* analytics = nullptr;
  AudioManager* audio = nullptr;
  MissionSetup setup;

  // The mission scene, after LoadMission.
  CounterTerroristGameManager* mission = nullptr;
  TimeManager* clock = nullptr;
  PlayerCharacter* player = nullptr;
  std::vector<GameObject*> sections;
  // Handles to the same widgets the mission is wired to, null until the scene is built. Two names
  // differ from the mission's own: `modeChange` is its nextMode button and `close` its nextLevel
  // button.
  struct Widgets {
    Text* totalEnemies = nullptr;
    Text* remainingTime = nullptr;
    Text* extraCoins = nullptr;
    Text* modeUnlockDescription = nullptr;
    Text* kills = nullptr;
    Text* headShots = nullptr;
    Text* timeTaken = nullptr;
    Text* coins = nullptr;
    Text* clockText = nullptr;
    Button* restart = nullptr;
    Button* home = nullptr;
    Button* doubleCoins = nullptr;
    Button* resume = nullptr;
    Button* pause = nullptr;
    Button* next = nullptr;
    Button* rateYes = nullptr;
    Button* rateNo = nullptr;
    Button* autoFire = nullptr;
    Button* modeChange = nullptr;
    Button* close = nullptr;
    GameObject* autoFireCheck = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* completePanel = nullptr;
    GameObject* failedPanel = nullptr;
    GameObject* rateUsPanel = nullptr;
    GameObject* modeUnlockPopup = nullptr;
    GameObject* doubleCoinsPanel = nullptr;
    GameObject* headShotUI = nullptr;
    GameObject* testingUI = nullptr;
    GameObject* controls = nullptr;
    GameObject* extraTimePanel = nullptr;
    GameObject* noVideoPanel = nullptr;
    GameObject* timeUI = nullptr;
    AudioSource* warning = nullptr;
    Canvas* hud = nullptr;
  } ui;

  MissionWorld() {
    // The process id keeps test programs running side by side apart, and the serial separates
    // worlds within one program: the second world of process 812 uses fieldops_mission_812_2.
    dataFolder_ = std::filesystem::temp_directory_path() /
                  ("fieldops_mission_" + std::to_string(::getpid()) + "_" + std::to_string(++serial_));
    // Process ids come round again, so a folder left by an earlier run is emptied before use.
    std::filesystem::remove_all(dataFolder_);
    Storage::SetPersistentDataPath(dataFolder_.string());
    // Preferences, navigation data, hooks and the time scale are global and outlast a single
    // world; a time scale left at zero, for instance, would stop the game clock of the next test.
    PreferenceStore::DeleteAll();
    NavMesh::RemoveAllData();
    ShooterHooks::Reset();
    Time::SetTimeScale(1.0f);
    // Started before anything is built, so messages logged during setup are captured as well.
    logCapture_ = std::make_unique<LogCapture>();

    // Comes before the managers, which are handed pointers to these assets further down.
    BuildAssets();
    ads = &LocalAdService::Install();
    GameObject& analyticsObject = GameObject::Create("Analytics");
    analytics = &analyticsObject.AddComponent<RecordingAnalytics>();

    GameObject& audioObject = GameObject::Create("AudioManager");
    // The object stays off while the sound list is filled, so the component finds every row when
    // it is switched on.
    audioObject.SetActive(false);
    audio = &audioObject.AddComponent<AudioManager>();
    for (const char* name : {"MainMenuMusic", "GamePlayMusic", "MissionStartSound", "HeadShotSound",
                             "EnemyDown", "CTWin"}) {
      // The row keeps a raw pointer to the clip; it stays valid as the vector grows because only
      // the owning pointers move. Thirty seconds is long enough for a sound to be still playing
      // when a test looks.
      clips.push_back(std::make_unique<AudioClip>(name, 30.0f));
      Sound row;
      row.name = name;
      row.audioClip = clips.back().get();
      row.volume = 1.0f;
      row.pitch = 1.0f;
      audio->sounds.push_back(row);
    }
    audioObject.SetActive(true);

    GameObject& gameObject = GameObject::Create("GlobalGameManager");
    // Off until the three assets are assigned, for the same reason as the audio object above.
    gameObject.SetActive(false);
    game = &gameObject.AddComponent<GlobalGameManager>();
    game->levelData = levels.get();
    game->globalData = profile.get();
    game->weaponData = weapons.get();
    gameObject.SetActive(true);

    engine.AddScene("MainMenu", [] {});
    engine.AddScene("Loading", [] {});
    // The builder runs on each load of the scene and uses this world through the captured pointer,
    // which is one reason the world cannot be copied.
    engine.AddScene("Gameplay", [this] { BuildGameplay(); });
    engine.Step(kFrame);  // the game manager's first frame: loads (no files yet)
  }

  ~MissionWorld() {
    // The event is static and outlives the world, so listeners left on it would be called by the
    // next test.
    GameEvents::OnEnemyDiedEvent.Clear();
    ShooterHooks::Reset();
    logCapture_.reset();
    // The overload with an error code does not report a failed removal by throwing, which a
    // destructor must not let happen.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
  }

  MissionWorld(const MissionWorld&) = delete;
  MissionWorld& operator=(const MissionWorld&) = delete;

  // The index is not checked, so it has to be below kSections.
  LevelDetails& Record(int section) { return *levels->levels[static_cast<std::size_t>(section)]; }
  const LogCapture& log() const { return *logCapture_; }

  /// Chooses the level as the level selection would and loads the mission scene; runs its first
  /// frame.
  void LoadMission() {
    // A test may set `ads` to null to play without the service; the timings are then skipped.
    if (ads != nullptr) {
      ads->rewardedLoadSeconds = setup.videoLoadSeconds;
      ads->rewardedWatchSeconds = setup.videoWatchSeconds;
    }
    LevelDetails& record = Record(setup.section);
    // The record and the game manager's choice are written before the scene loads, because the
    // mission takes them up as it starts.
    record.totalUnlockedLevels = setup.unlockedLevels;
    levels->UpdateLevelData(setup.section, setup.level);
    game->levelDetails = levels->levels[static_cast<std::size_t>(setup.section)];
    // Both point into the scene about to be replaced. Clearing them makes the next KillEnemy
    // create a fresh body in the new scene instead of using a destroyed one.
    enemy_ = nullptr;
    marker = nullptr;
    SceneManager::LoadScene("Gameplay");
    engine.Step(kFrame);
  }

  /// Game time passes only while the game runs; this is real time in frames of 1/60 s.
  void RunSeconds(double seconds) { engine.RunFor(seconds, kFrame); }

  /// An enemy's death as the enemy component reports it.
  void KillEnemy() {
    // One body is made on the first call and reused for each later report, so ten calls mean ten
    // deaths reported but a single enemy object. It takes no damage; only the event is raised.
    if (enemy_ == nullptr) {
      GameObject& body = GameObject::Create("Enemy");
      enemy_ = &body.AddComponent<CharacterDamage>();
      marker = &GameObject::Create("Marker", &body.transform()).AddComponent<MiniMapItem>();
    }
    GameEvents::OnEnemyDiedEvent.Raise(*enemy_);
  }
  MiniMapItem* marker = nullptr;

  /// Kills, headshots and the end of the last wave, then the wait before the complete screen.
  void WinWith(int kills, int headShots) {
    // The order matters: the kills and headshots have to be counted before the last wave ends,
    // since the result is drawn from those totals. WinWith(3, 1) raises three deaths, one headshot
    // and then the end.
    for (int i = 0; i < kills; ++i) KillEnemy();
    for (int i = 0; i < headShots; ++i) GameEvents::OnHeadShotEvent.Raise();
    GameEvents::OnAllWavesCompleteEvent.Raise();
    RunSeconds(1.5);
  }

  const std::string& ActiveScene() const { return SceneManager::GetActiveScene().name; }

 private:
  void BuildAssets() {
    const char* names[kSections] = {"ICE MAZE", "DESERT", "DOCKS", "JUNGLE", "CITY"};
    for (int s = 0; s < kSections; ++s) {
      auto record = std::make_shared<LevelDetails>();
      record->sectionName = names[s];
      record->sectionNum = s;
      record->levelID = s;
      // Differs per section, 10 for the first and 14 for the last, so a test can tell whose record
      // the clock took.
      record->levelTime = 10 + s;
      record->totalLevelsInSection = kLevels;
      // Only the first section starts with a level unlocked; LoadMission changes the count for the
      // section it plays.
      record->totalUnlockedLevels = s == 0 ? 1 : 0;
      levels->levels.push_back(record);

      // Each section is a flat floor of 120 x 120 units at its own place on the x axis.
      auto floor = std::make_unique<NavMeshData>("Floor" + std::to_string(s));
      // Floors lie 1000 apart and are 120 wide, so section 1 covers x from 940 to 1060 and a
      // position tells without doubt which section it is on.
      const float x = static_cast<float>(s) * 1000.0f;
      floor->AddQuad({x - 60, 0, -60}, {x - 60, 0, 60}, {x + 60, 0, 60}, {x + 60, 0, -60});
      auto sky = std::make_unique<Material>("Sky" + std::to_string(s));
      SceneSettings settings;
      // The raw pointers are taken before the owners move into their vectors; moving a unique_ptr
      // leaves the object where it is, so they stay valid.
      settings.navMeshData = floor.get();
      settings.skyBox = sky.get();
      profile->sceneSettings.push_back(settings);
      floors.push_back(std::move(floor));
      skies.push_back(std::move(sky));
    }
    // Gives 3, 4, 5, 7, 9 and so on up to 79 for the last level. No two levels share a number, so
    // a wrong index shows up.
    for (int k = 0; k < kLevels; ++k) levels->enemiesToKillCount.push_back(k < 2 ? k + 3 : 2 * k + 1);
  }

  // Runs inside the scene load. Everything created here belongs to that scene, and each pointer is
  // assigned anew, so a second load leaves none from the first.
  void BuildGameplay() {
    GameObject& playerObject = GameObject::Create("Player");
    // Far from all the floors, so a player found on one must have been moved there during the
    // mission.
    playerObject.transform().SetPosition({-500, 1, -500});
    playerObject.AddComponent<InputControl>();
    playerObject.AddComponent<SphereCollider>(0.5f);
    player = &playerObject.AddComponent<PlayerCharacter>();

    // The roots of a former load are gone with their scene; without this the list would keep their
    // pointers in front of the new ones.
    sections.clear();
    for (int s = 0; s < kSections; ++s) {
      GameObject& root = GameObject::Create("Section" + std::to_string(s));
      LevelSection& section = root.AddComponent<LevelSection>();
      GameObject& anchor = GameObject::Create("Anchor", &root.transform());
      anchor.transform().SetPosition({static_cast<float>(s) * 1000.0f, 0, 0});
      section.randomPointOnNavMesh = &anchor.AddComponent<RandomPointOnNavMesh>();
      // All sections start switched off, which lets a test see which one the mission turned on.
      root.SetActive(false);
      sections.push_back(&root);
    }

    // The in-mission layer (switched off by the complete screen) and the end screens' layer.
    GameObject& canvas = GameObject::Create("HUD");
    ui.hud = &canvas.AddComponent<Canvas>();
    GameObject& screens = GameObject::Create("Screens");
    screens.AddComponent<Canvas>();
    // These helpers decide the layer. Widgets under `screens` stay usable when the HUD canvas is
    // switched off at the end of a level, while those made by hudButton go with it.
    auto text = [&screens](const char* name) -> Text& {
      return GameObject::Create(name, &screens.transform()).AddComponent<Text>();
    };
    auto button = [&screens](const char* name) -> Button& {
      return GameObject::Create(name, &screens.transform()).AddComponent<Button>();
    };
    auto panel = [&screens](const char* name, bool shown) -> GameObject& {
      GameObject& p = GameObject::Create(name, &screens.transform());
      p.SetActive(shown);
      return p;
    };
    auto hudButton = [&canvas](const char* name) -> Button& {
      return GameObject::Create(name, &canvas.transform()).AddComponent<Button>();
    };

    GameObject& clockObject = GameObject::Create("TimeManager");
    clock = &clockObject.AddComponent<TimeManager>();
    clock->basedOnSlider = setup.clockOnSlider;
    ui.clockText = &text("ClockText");
    // A placeholder, so a test can tell whether the clock has written its text yet.
    ui.clockText->SetText("TIME: --");
    clock->timeText = ui.clockText;
    clock->timeFillimage = &GameObject::Create("Fill", &canvas.transform()).AddComponent<Image>();
    ui.timeUI = &panel("TimeUI", true);
    clock->timeUI = ui.timeUI;
    ui.extraTimePanel = &panel("ExtraTime", false);
    clock->getExtraTimePanel = ui.extraTimePanel;
    ui.noVideoPanel = &panel("NoVideo", false);
    clock->noRewardedVideoPanel = ui.noVideoPanel;
    clips.push_back(std::make_unique<AudioClip>("Warning", 20.0f));
    ui.warning = &clockObject.AddComponent<AudioSource>();
    // Keeps the warning silent until the clock starts it; otherwise it would be playing from the
    // first frame.
    ui.warning->SetPlayOnAwake(false);
    ui.warning->SetClip(clips.back().get());
    clock->lessTimeRemainingAudio = ui.warning;

    GameObject& managerObject = GameObject::Create("GameManager");
    mission = &managerObject.AddComponent<CounterTerroristGameManager>();
    mission->gameSettings.enableTesting = setup.enableTesting;
    mission->player = &playerObject;
    // Added in section order, because the mission looks its section up by index.
    for (GameObject* s : sections) mission->sectionsList.emplace_back(s);
    // In testing mode the mission plays its own authored record: here the catalogue's, so that
    // only the testing switch differs.
    mission->levelDetails = levels->levels[static_cast<std::size_t>(setup.section)];
    mission->sceneSettings = profile->sceneSettings[static_cast<std::size_t>(setup.section)];

    GameplayUI& g = mission->gameplayUI;
    // The chained assignment runs from right to left, so the handle in `ui` and the mission's
    // field name the very same widget. The fields with braces below are lists that get a single
    // entry.
    g.totalEnemiesText = ui.totalEnemies = &text("Enemies");
    g.remainingTimeText = ui.remainingTime = &text("Time");
    g.extraCoinsText = ui.extraCoins = &text("Offer");
    g.modeUnlockDescription = ui.modeUnlockDescription = &text("ModeUnlock");
    g.totalKillsTexts = {ui.kills = &text("Kills")};
    g.totalHeadShotTexts = {ui.headShots = &text("HeadShots")};
    g.timeTakenToCompleteLevelTexts = {ui.timeTaken = &text("Taken")};
    g.totalCoinsTexts = {ui.coins = &text("Coins")};
    g.restartButtons = {ui.restart = &button("Restart")};
    g.homeButtons = {ui.home = &button("Home")};
    g.doubleCoinsButton = {ui.doubleCoins = &button("DoubleCoins")};
    g.resumeButton = ui.resume = &button("Resume");
    g.pauseButton = ui.pause = &hudButton("Pause");
    g.nextLevelButton = ui.next = &button("Next");
    g.rateUsYesButton = ui.rateYes = &button("RateYes");
    g.rateUsNoButton = ui.rateNo = &button("RateNo");
    g.autoFireEnableDisable = ui.autoFire = &hudButton("AutoFire");
    g.nextMode = ui.modeChange = &button("ModeChange");
    g.nextLevel = ui.close = &button("Close");
    // Panels the mission is to open start hidden, while the double-coins panel and the controls
    // start shown, so a change in either direction can be seen.
    g.autoFireCheck = ui.autoFireCheck = &panel("AutoFireCheck", false);
    g.pausePanel = ui.pausePanel = &panel("PausePanel", false);
    g.levelCompletePanel = ui.completePanel = &panel("CompletePanel", false);
    g.levelFailedPanel = ui.failedPanel = &panel("FailedPanel", false);
    g.rateUsPanel = ui.rateUsPanel = &panel("RateUs", false);
    g.modeUnlockPopup = ui.modeUnlockPopup = &panel("ModeUnlockPopup", false);
    g.doubleCoinsPanels = {ui.doubleCoinsPanel = &panel("DoubleCoinsPanel", true)};
    g.headShotUI = ui.headShotUI = &panel("HeadShotBanner", false);
    g.testingUI = ui.testingUI = &panel("TestingUI", false);
    g.playerRelatedObjects = {ui.controls = &panel("Controls", true)};
    // Only the HUD is listed, so the screens layer with its buttons stays in place for the
    // complete screen.
    g.canvasesToDisableOnLevelComplete = {ui.hud};
  }

  std::filesystem::path dataFolder_;
  std::unique_ptr<LogCapture> logCapture_;
  // Owned by the scene, not by this class, which is why LoadMission has to forget it.
  CharacterDamage* enemy_ = nullptr;
  // Shared by all worlds in the program and raised once for each, so no two of them use the same
  // data folder.
  static inline int serial_ = 0;
};

}  // namespace fieldops::testing

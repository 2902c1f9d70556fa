#pragma once
// CounterTerroristGameManager: runs one mission in the mission scene ("Gameplay").
//
// On the scene's first frame it takes the chosen section's record from the game manager,
// prepares the section (geometry, navigation data, sky), places the player, starts the music and
// the mission-start call, and reports the start. During the mission it counts kills and
// headshots and keeps the enemies-left figure on screen. It completes the mission when the wave
// spawner reports the last wave cleared and fails it when the clock runs out or the player's death
// sequence ends. Either end freezes the game, pays kills x (headshots when at least 2, else 1) x
// 20 coins into the profile, reports the result and shows the end screen; a win also opens the
// section's next level. Every button of the mission screen goes through ButtonClicked.
//
// A mission ends once. After a failure a completion still pending (time ran out during the wait
// before the complete screen) never runs, and a second failure (the death sequence finishing
// behind the failed screen) pays nothing more. Completion itself may run again: "RateYes" repeats
// it on purpose.
//
// The manager's code is in five files:
// - counter_terrorist_game_manager.cpp: its life, the mission's start, kills and both ends;
// - mission_buttons.cpp: ButtonClicked, its wiring, and the in-mission buttons (pause, resume,
//   auto fire);
// - scene_change_buttons.cpp: the end-screen buttons that move on (the next level, the next
//   section);
// - rate_us_buttons.cpp: the rate-us panel's answers;
// - double_coins_reward.cpp: the double-coins offer and its rewarded video.
//
// Death notifications: the manager subscribes to OnEnemyDiedEvent ahead of every other handler
// (AddFirst), so its per-kill decrement always runs before the wave spawner's handler, and the
// spawner's report of the next wave's size is what stays on screen.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/save_records.h"
#include "core/scene_settings.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"
#include "mission/game_settings.h"
#include "mission/gameplay_ui.h"
#include "services/ads_helper.h"

namespace fieldops {

class CharacterDamage;
class GlobalGameDataAsset;
class LevelDataAsset;
class LevelSection;

class CounterTerroristGameManager : public Component {
 public:
  /// The live manager of the current mission scene.
  static inline Ref<CounterTerroristGameManager> instance;

  GameSettings gameSettings;
  /// The section's navigation data and sky: authored for testing, replaced at start by the
  /// profile's entry for the section.
  SceneSettings sceneSettings;
  /// The root object of the shooter kit's player character.
  Ref<GameObject> player;
  /// The mission's section record: authored for testing, replaced at start by the game manager's
  /// record, which is the level catalogue's own.
  std::shared_ptr<LevelDetails> levelDetails = std::make_shared<LevelDetails>();
  GameplayUI gameplayUI;
  /// The scene's section roots by section number, each carrying its LevelSection.
  std::vector<Ref<GameObject>> sectionsList;

  /// Enemy deaths counted, never above the kill target.
  int diedEnemiesCount = 0;
  int totalKills = 0;
  int totalHeadShots = 0;
  /// The pay-out, computed when the mission ends.
  int coinsEarned = 0;
  /// The end-of-mission interstitial has been requested.
  bool gpendAdShown = false;

  /// How the mission stands; read by tests and the terminal front end.
  enum class Outcome { Running, Completed, Failed };
  Outcome outcome() const { return outcome_; }

  // --- Mission flow ---

  /// Mission start (the first frame).
  void InitGameplay();
  /// A kill, from OnEnemyDiedEvent.
  void UpdateEnemyDeathEvent(CharacterDamage& damageRecord);
  /// A headshot, from OnHeadShotEvent.
  void UpdateHeadShot();
  void UpdateSensitivity(float newSensitivity);
  void UpdateStrafe(float newStrafe);
  /// The wave spawner's report of the current wave's size.
  void SetRemainingEnemies(int remainingEnemies);
  /// The active section's root: sectionsList[levelDetails.sectionNum], or null.
  GameObject* GetCurrentSection() const;
  /// The active section's LevelSection, or null.
  LevelSection* GetCurrentLevelSection() const;
  /// The last wave is cleared: the completion step follows after waitTimeBeforeLevelCompelte
  /// seconds of game time.
  void CompleteLevel();
  /// The completion step: win sound, pay-out, freeze, interstitial, complete screen or rate-us
  /// question, progress, report.
  void LevelComplete();
  /// The failure step: pay-out, report, freeze, failed screen.
  void LevelFailed();
  /// End-screen figures and the pay-out into the profile.
  void UpdateGameOverTexts();
  /// What a mission with these kills and headshots pays: kills × (headshots when at least 2,
  /// else 1) × 20.
  static int CoinsFor(int kills, int headShots);
  void PauseGame(bool pause);
  void PlayMissionStartSound();
  /// A random walkable point (navigation area 1) within `radius` of the manager; zero when none.
  Vector3 RandomNavmeshLocation(float radius) const;

  // --- Buttons and the double-coins reward ---

  /// Dispatches a mission-screen button by its exact name; other names do nothing.
  void ButtonClicked(std::string_view buttonName);
  /// Shows 2 x coinsEarned and pays coinsEarned once more.
  void DoubleCoins();
  /// The analytics name of this mission with `suffix` ("_ST", "_ED", "_FL"): "S_1L1_ST" for the
  /// first level of the first section.
  std::string MissionEventName(std::string_view suffix) const;

  CounterTerroristGameManager() = default;
  CounterTerroristGameManager(const CounterTerroristGameManager&) = default;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  static constexpr const char* kLevelCompleteCall = "LevelComplete";
  static constexpr const char* kMissionStartCall = "PlayMissionStartSound";

  void WireButtons();
  void FillShooterHooks();
  void ShowEnemiesLeft();
  void ShowCompleteScreen();
  /// The catalogue record of this mission's section (levels[levelID]), or null.
  LevelDetails* CatalogueRecord() const;

  // Buttons (one group per file).
  void PauseButton();
  void AutoFireButton();
  void ModeChangeButton();
  void NextLevelButton();
  void RateYesButton();
  void RateNoButton();
  void DoubleCoinsButton();
  void OnRewardedVideoCompleted();

  Outcome outcome_ = Outcome::Running;
  /// The double-coins video: only the one this mission's button asked for pays, once.
  ads::RewardedVideoRequest doubleCoinsVideo_;
};

}  // namespace fieldops

#pragma once
// The whole game on a fresh Engine, as the executable runs it: a scratch data folder, the
// content registered with the simulated daily-reward clock, and every log line captured.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/game_content.h"
#include "content_test_support.h"
#include "core/game_events.h"
#include "engine/widgets/button.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/storage/preference_store.h"
#include "engine/math/random.h"
#include "engine/objects/scene_manager.h"
#include "engine/storage/storage.h"
#include "engine/time/time.h"
#include "kits/input/touch_input.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shot_random.h"
#include "mission/counter_terrorist_game_manager.h"

namespace fieldops::testing {

constexpr double kFrame = 1.0 / 60.0;

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<ScratchFolder>("game");
    Storage::SetPersistentDataPath(folder_->path().string());
    PreferenceStore::DeleteAll();
    NavMesh::RemoveAllData();
    ShooterHooks::Reset();
    TouchInput::Reset();
    Time::SetTimeScale(1.0f);
    // The same draws in every run, whatever ran before.
    Random::InitState(Random::kDefaultSeed);
    ShotRandom::InitState(Random::kDefaultSeed);
    log_ = std::make_unique<LogCapture>();
    StartEngine();
  }

  void TearDown() override {
    StopEngine();
    log_.reset();
    folder_.reset();
  }

  /// A new run of the application on the same data folder (after a quit).
  void StartEngine() {
    engine_ = std::make_unique<Engine>();
    ContentOptions options;
    options.simulatedRewardClock = true;
    content_ = &RegisterGame(*engine_, options);
  }
  void StopEngine() {
    if (engine_ && !engine_->quitRequested()) engine_->Quit();
    content_ = nullptr;
    engine_.reset();
    GameEvents::ClearAll();
    GameEvents::OnEnemyDiedEvent.Clear();
    ShooterHooks::Reset();
  }

  Engine& engine() { return *engine_; }
  GameContent& content() { return *content_; }
  const LogCapture& log() const { return *log_; }

  void RunSeconds(double seconds) { engine_->RunFor(seconds, kFrame); }
  void RunFrames(int frames) { engine_->RunFrames(frames, kFrame); }
  const std::string& Scene() const { return SceneManager::GetActiveScene().name; }

  /// Presses the showing button whose object has that name; fails the test when there is none.
  bool Press(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    Button* button = go != nullptr ? go->GetComponent<Button>() : nullptr;
    if (button == nullptr) {
      ADD_FAILURE() << "no showing button \"" << name << "\" in " << Scene();
      return false;
    }
    return button->Press();
  }

  /// Runs frames until the scene is `name` or `seconds` have passed.
  bool RunUntilScene(std::string_view name, double seconds) {
    for (double t = 0.0; t < seconds && Scene() != name; t += kFrame) engine_->Step(kFrame);
    return Scene() == name;
  }

  /// No errors, no exceptions and no missing sounds so far.
  void ExpectCleanLog() const {
    for (const LogEntry& e : log_->entries()) {
      const bool bad = e.type == LogType::Error || e.type == LogType::Exception ||
                       (e.message.find("Sound: ") != std::string::npos && e.message.find(" not found!") != std::string::npos);
      EXPECT_FALSE(bad) << e.message;
    }
  }

 private:
  std::unique_ptr<ScratchFolder> folder_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<Engine> engine_;
  GameContent* content_ = nullptr;
};

}  // namespace fieldops::testing

namespace fieldops::testing {

/// Fixture steps shared by the scene tests.
class PlayedGame : public GameFixture {
 protected:
  /// Consent given, splash shown, the daily calendar closed: the main menu screen.
  void ReachMainMenu() {
    RunFrames(2);
    ASSERT_TRUE(Press("Yes"));
    ASSERT_TRUE(RunUntilScene("MainMenu", 12.0));
    RunFrames(10);
    if (GameObject* close = GameObject::Find("CloseWindow")) close->GetComponent<Button>()->Press();
    RunFrames(2);
  }
  /// Main menu -> weapon selection -> map -> level list -> "Loading" -> "Gameplay".
  void PlayFromMainMenu() {
    for (int step = 0; step < 4 && Scene() == "MainMenu"; ++step) {
      ASSERT_TRUE(Press("MainMenuPlay")) << "step " << step;
      RunFrames(30);
    }
    ASSERT_TRUE(RunUntilScene("Gameplay", 5.0));
    RunFrames(2);
  }

  static std::vector<CharacterAI*> LivingEnemies() {
    std::vector<CharacterAI*> out;
    for (CharacterAI* ai : Object::FindObjectsOfType<CharacterAI>()) {
      if (!ai->followOnUse && ai->isAlive()) out.push_back(ai);
    }
    return out;
  }

  /// Kills every enemy as it comes in until the mission ends (or `seconds` have passed).
  void WinByKilling(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.25) {
      CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
      if (mission == nullptr || mission->outcome() != CounterTerroristGameManager::Outcome::Running) return;
      for (CharacterAI* ai : LivingEnemies()) ai->damageRecord()->Die();
      RunFrames(15);
    }
  }
};

}  // namespace fieldops::testing

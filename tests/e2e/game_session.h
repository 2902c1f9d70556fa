#pragma once
// The real game in-process, played the way `fieldops play` plays it: a GameHost with the
// content, the command runner for presses and the player's hands, and the bot's fighter for
// tests that need a mission won without scripting every shot.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/bot/bot_fighter.h"
#include "app/terminal/commands.h"
#include "app/host/content_registrar.h"
#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "content/content_data.h"
#include "content/content_source.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/debug.h"
#include "engine/objects/scene_manager.h"
#include "mission/counter_terrorist_game_manager.h"

namespace fieldops::e2e {

class GameSession {
 public:
  explicit GameSession(const std::string& dataDir, std::uint32_t seed = 1) {
    HostOptions options;
    options.dataDir = dataDir;
    options.seed = seed;
    options.simulatedRewardClock = true;
    host_ = std::make_unique<GameHost>(options, ContentRegistrar());
    runner_ = std::make_unique<CommandRunner>(*host_, driver_);
    host_->SetBeforeFrame([this] {
      runner_->BeforeFrame();
      if (fighting_) {
        builder_.Build(screen_);
        fighter_->Act(screen_, driver_);
      }
      driver_.BeforeFrame();
    });
    host_->Frame();
  }
  ~GameSession() {
    runner_.reset();
    host_.reset();
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  GameHost& host() { return *host_; }
  PlayerDriver& driver() { return driver_; }

  /// Runs a command line as the player types it; a failed command fails the test.
  CommandResult Do(const std::string& line) {
    CommandResult result = runner_->Run(line);
    EXPECT_TRUE(result.ok) << "`" << line << "`: " << result.output << "\non " << SceneManager::GetActiveScene().name;
    if (result.waitSeconds) {
      host_->Advance(*result.waitSeconds);
    } else {
      host_->Frame();
    }
    return result;
  }
  /// Runs a command line that may be refused; true when it was done.
  bool Try(const std::string& line) {
    const CommandResult result = runner_->Run(line);
    host_->Frame();
    return result.ok;
  }
  const ScreenModel& Look() { return runner_->Look(); }
  /// Presses a control by name (what the screen lists).
  void Press(const std::string& name) { Do("press " + name); }

  /// Lets time pass until `done` holds (checked every frame), at most `seconds`.
  bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto frames = static_cast<std::int64_t>(seconds * GameHost::kFramesPerSecond);
    for (std::int64_t i = 0; i < frames && !host_->finished(); ++i) {
      if (done()) return true;
      host_->Frame();
    }
    return done();
  }
  bool WaitForScene(std::string_view name, double seconds = 30.0) {
    return WaitUntil([name] { return SceneManager::GetActiveScene().name == name; }, seconds);
  }

  /// Lets the bot's fighter play the mission on screen until it ends (at most `seconds`).
  CounterTerroristGameManager::Outcome FightMission(double seconds = 900.0) {
    fighter_->Reset();
    fighting_ = true;
    WaitUntil(
        [] {
          const auto* m = CounterTerroristGameManager::instance.get();
          return m != nullptr && m->outcome() != CounterTerroristGameManager::Outcome::Running;
        },
        seconds);
    fighting_ = false;
    driver_.ReleaseAll();
    const auto* mission = CounterTerroristGameManager::instance.get();
    return mission != nullptr ? mission->outcome() : CounterTerroristGameManager::Outcome::Running;
  }

  bool Shows(std::string_view controlName) { return FindControlByName(runner_->Look(), controlName) != nullptr; }

  static BotPlayer DefaultPlayer() {
    const BotPlayersData players = LoadContent(ContentSource::BuiltIn()).botPlayers;
    return *players.Find(players.defaultPlayer);
  }

  static GlobalGameDataAsset& Profile() { return *GlobalGameManager::instance->globalData; }
  static LevelDataAsset& Levels() { return *GlobalGameManager::instance->levelData; }
  static WeaponDataAsset& Weapons() { return *GlobalGameManager::instance->weaponData; }

 private:
  std::unique_ptr<GameHost> host_;
  PlayerDriver driver_;
  std::unique_ptr<CommandRunner> runner_;
  ScreenModelBuilder builder_;
  ScreenModel screen_;
  /// The player the balance is made for (players.json's default).
  std::unique_ptr<BotFighter> fighter_ = std::make_unique<BotFighter>(1, DefaultPlayer());
  bool fighting_ = false;
};

}  // namespace fieldops::e2e

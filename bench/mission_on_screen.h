#pragma once
// A game in a mission with a chosen number of living enemies: the real game's mission scene (its
// HUD, panels and pools), reached through the menus as a player reaches it, with enemies handed
// out of its pool until that many live. For the benchmarks of what a front end reads each frame.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/terminal/commands.h"
#include "app/host/content_registrar.h"
#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_manager.h"
#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/player_character.h"

namespace fieldops::bench {

namespace fs = std::filesystem;

/// A game in a mission with `enemies` living enemies, or an error.
class MissionOnScreen {
 public:
  explicit MissionOnScreen(int enemies) {
    Debug::SetConsoleOutput(false);
    fs::remove_all(folder_);
    HostOptions options;
    options.dataDir = folder_.string();
    options.seed = 5;
    options.ads = false;
    options.simulatedRewardClock = true;
    host_ = std::make_unique<GameHost>(options, ContentRegistrar());
    runner_ = std::make_unique<CommandRunner>(*host_, driver_);
    host_->SetBeforeFrame([this] {
      runner_->BeforeFrame();
      driver_.BeforeFrame();
    });
    host_->Frame();
    // Straight to the map: the weapon screen offers no way on while the coins buy an upgrade.
    for (const char* line : {"press Yes", "wait 10", "press Claim", "press CloseReward", "LoadMaps", "MainMenuPlay",
                             "press 1-1", "MainMenuPlay", "wait 3"}) {
      const CommandResult result = runner_->Run(line);
      if (result.waitSeconds) {
        host_->Advance(*result.waitSeconds);
      } else {
        host_->Frame();
      }
    }
    if (SceneManager::GetActiveScene().name != "Gameplay" || PlayerCharacter::current() == nullptr) {
      error_ = "the mission did not start";
      return;
    }
    SpawnPool* pool = PoolManager::Get("EnemiesPool");
    if (pool == nullptr || pool->prefabPools.empty()) {
      error_ = "no enemy pool";
      return;
    }
    // A later level's pool: room for every enemy asked for.
    if (GameObject* prefab = pool->prefabPools.front().prefab.get()) pool->AddPrefab(*prefab, enemies);
    const Vector3 at = PlayerCharacter::current()->transform().position();
    for (int i = 0; Living() < enemies && i < 4 * enemies; ++i) {
      const GameObject* prefab = pool->prefabPools[static_cast<std::size_t>(i) % pool->prefabPools.size()].prefab.get();
      if (prefab == nullptr) continue;
      const float angle = static_cast<float>(i) * 0.7f;
      pool->Spawn(*prefab, at + Vector3{30.0f * std::sin(angle), 0.0f, 30.0f * std::cos(angle)}, Quaternion::identity());
    }
    host_->Frame();
    if (Living() < enemies) error_ = "the pool gave " + std::to_string(Living()) + " enemies";
  }
  ~MissionOnScreen() {
    runner_.reset();
    host_.reset();
    fs::remove_all(folder_);
  }

  const std::string& error() const { return error_; }

  static int Living() {
    int n = 0;
    for (const Ref<CharacterAI>& ai : CharacterAI::All()) {
      if (ai && ai->isAlive() && !ai->followOnUse) ++n;
    }
    return n;
  }

 private:
  fs::path folder_ = fs::temp_directory_path() / "fieldops-bench-screen-model";
  std::unique_ptr<GameHost> host_;
  PlayerDriver driver_;
  std::unique_ptr<CommandRunner> runner_;
  std::string error_;
};

}  // namespace fieldops::bench

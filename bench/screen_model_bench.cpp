// The screen model of a mission with `range(0)` enemies: the real game's mission scene (its
// HUD, panels and pools), reached through the menus as a player reaches it, with enemies handed
// out of its pool until that many live. Measured: one build of the model into the same storage
// (what the browser page asks for every frame), and one build with its JSON encoding; both
// report heap allocations per build (goal: none in the steady state).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "app/commands.h"
#include "app/content_registrar.h"
#include "app/game_host.h"
#include "app/player_driver.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/player_character.h"
#include "view/screen_model_builder.h"
#include "view/screen_model_json.h"

namespace fieldops {
namespace {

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
    for (const char* line : {"press Yes", "wait 10", "press Claim", "press CloseReward", "MainMenuPlay",
                             "MainMenuPlay", "MainMenuPlay", "press 1-1", "MainMenuPlay", "wait 3"}) {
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

void Measure(benchmark::State& state, bool encode) {
  MissionOnScreen game(static_cast<int>(state.range(0)));
  if (!game.error().empty()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  ScreenModelBuilder builder;
  ScreenModel model;
  std::string json;
  // The first builds grow the storage to the screen's size.
  for (int i = 0; i < 3; ++i) {
    builder.Build(model);
    if (encode) EncodeScreenModel(model, json);
  }
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    builder.Build(model);
    if (encode) EncodeScreenModel(model, json);
    benchmark::DoNotOptimize(model.controls.size());
  }
  const double builds = static_cast<double>(state.iterations());
  state.counters["allocs/build"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / builds);
  state.counters["controls"] = benchmark::Counter(static_cast<double>(model.controls.size()));
  state.counters["soldiers"] = benchmark::Counter(static_cast<double>(model.world.soldiers.size()));
  if (encode) state.counters["json_bytes"] = benchmark::Counter(static_cast<double>(json.size()));
}

void BM_ScreenModel(benchmark::State& state) { Measure(state, false); }
void BM_ScreenModelJson(benchmark::State& state) { Measure(state, true); }

BENCHMARK(BM_ScreenModel)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenModelJson)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fieldops

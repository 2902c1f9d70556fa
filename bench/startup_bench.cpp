// The game's start on a phone that has played before: the three save files present and the
// consent question answered. Measured is the wall time from the first frame of the first scene
// to the first frame of the main menu, with the consent scene's and the splash screen's waits
// stepped through in simulated time (60 frames a second). Making the content (reading the JSON
// data assets) happens before the first frame and is not part of it. Goal: at most 5 ms.

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/bot/bot.h"
#include "app/host/content_registrar.h"
#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "core/global_strings_container.h"
#include "engine/debug.h"
#include "engine/objects/scene_manager.h"

namespace fieldops {
namespace {

namespace fs = std::filesystem;

constexpr int kMostFrames = 60 * 60;

bool InMainMenu() { return SceneManager::GetActiveScene().name == GlobalStringsContainer::MAINMENU; }

/// A data folder as a returning player has it: the bot answers the consent question on a
/// first launch, the game reaches the main menu and quits, which writes the three save files.
bool PrepareReturningPlayer(const fs::path& folder) {
  fs::remove_all(folder);
  HostOptions options;
  options.dataDir = folder.string();
  options.seed = 1;
  GameHost host(options, ContentRegistrar());
  PlayerDriver driver;
  Bot bot(driver, BotOptions{});
  host.SetBeforeFrame([&] { bot.BeforeFrame(); });
  for (int i = 0; i < kMostFrames && !InMainMenu(); ++i) host.Frame();
  host.Frame();
  host.Quit();
  return InMainMenu() && fs::exists(folder / "GlobalDataFile.file") && fs::exists(folder / "LevelDetailsFile.file") &&
         fs::exists(folder / "WeaponDetailsFile.file");
}

void BM_Startup(benchmark::State& state) {
  Debug::SetConsoleOutput(false);
  const fs::path folder = fs::temp_directory_path() / "fieldops-bench-startup";
  if (!PrepareReturningPlayer(folder)) {
    state.SkipWithError("the game did not reach the main menu on its first launch");
    return;
  }
  double frames = 0.0;
  for (auto _ : state) {
    HostOptions options;
    options.dataDir = folder.string();
    options.seed = 1;
    GameHost host(options, ContentRegistrar());
    int stepped = 0;
    const auto start = std::chrono::steady_clock::now();
    while (stepped < kMostFrames && !InMainMenu()) {
      host.Frame();
      ++stepped;
    }
    const auto stop = std::chrono::steady_clock::now();
    if (!InMainMenu()) {
      state.SkipWithError("the main menu never came up");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    frames += stepped;
  }
  state.counters["frames"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
  fs::remove_all(folder);
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fieldops

// The bot plays one seeded mission from a fixed save, from the game's start through the menus,
// the loading screen, the fight and the end screen, at 60 frames per simulated second as fast
// as one core allows. Reported: `speedup`, simulated seconds per wall second (goal: at least
// 5,000), `cpu_speedup`, simulated seconds per second of the process's CPU time (what a busy
// machine changes least), and the heap allocations per frame of the whole run.

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/autoplay/autoplay_command.h"
#include "app/host/content_registrar.h"
#include "engine/debug.h"

namespace fieldops {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 7;

/// Missions played to make the fixed save: far enough that the next mission has waves of the
/// middle of the game, not the two enemies of the first level.
constexpr int kMissionsBeforeTheSave = 20;

/// The fixed save: a first launch the bot has answered, then a seeded run of missions, so the
/// files hold a played profile with its unlocks and upgrades.
bool PrepareFixedSave(const fs::path& folder) {
  fs::remove_all(folder);
  AutoplayOptions options;
  options.host.dataDir = folder.string();
  options.host.seed = 1;
  options.missions = kMissionsBeforeTheSave;
  std::ostream quiet(nullptr);
  const AutoplayResult result = RunAutoplay(options, ContentRegistrar(), quiet);
  return result.stopped.empty() && fs::exists(folder / "GlobalDataFile.file");
}

void BM_AutoplayMission(benchmark::State& state) {
  Debug::SetConsoleOutput(false);
  const fs::path fixed = fs::temp_directory_path() / "fieldops-bench-autoplay-save";
  const fs::path work = fs::temp_directory_path() / "fieldops-bench-autoplay-run";
  if (!PrepareFixedSave(fixed)) {
    state.SkipWithError("the fixed save could not be made");
    return;
  }
  double simulated = 0.0;
  double wall = 0.0;
  double cpu = 0.0;
  std::int64_t frames = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(fixed, work, fs::copy_options::recursive);
    state.ResumeTiming();
    AutoplayOptions options;
    options.host.dataDir = work.string();
    options.host.seed = kSeed;
    options.missions = 1;
    std::ostream quiet(nullptr);
    const std::uint64_t before = bench::AllocationCount();
    const std::clock_t cpuBefore = std::clock();
    const AutoplayResult result = RunAutoplay(options, ContentRegistrar(), quiet);
    cpu += static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    allocations += bench::AllocationCount() - before;
    if (!result.stopped.empty()) {
      state.SkipWithError(("the bot stopped: " + result.stopped).c_str());
      break;
    }
    simulated += result.simulatedSeconds;
    wall += result.wallSeconds;
    frames += result.frames;
  }
  if (wall > 0.0) state.counters["speedup"] = benchmark::Counter(simulated / wall);
  if (cpu > 0.0) state.counters["cpu_speedup"] = benchmark::Counter(simulated / cpu);
  const double n = static_cast<double>(state.iterations());
  state.counters["simulated_s"] = benchmark::Counter(simulated / n);
  if (frames > 0) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  }
  fs::remove_all(work);
  fs::remove_all(fixed);
}
BENCHMARK(BM_AutoplayMission)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fieldops

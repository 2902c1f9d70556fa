// The screen model of a mission with `range(0)` enemies: the real game's mission scene (its
// HUD, panels and pools), reached through the menus as a player reaches it, with enemies handed
// out of its pool until that many live. Measured: one build of the model into the same storage
// (what the browser page asks for every frame), and one build with its JSON encoding; both
// report heap allocations per build (goal: none in the steady state).

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "mission_on_screen.h"
#include "view/screen_model_builder.h"
#include "view/screen_model_json.h"

namespace fieldops {
namespace {

using bench::MissionOnScreen;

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

// One frame of the browser page's protocol for a mission with `range(0)` enemies: the screen
// model (built beforehand, as every frame builds it anyway) encoded into the frame message a page
// that already holds the screen is sent — the HUD and the world each frame, controls and texts
// only when they change. Counters: the bytes on the wire for that frame, and for a frame that
// carries the screen too (a page that has just connected, or a screen that changed).

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "mission_on_screen.h"
#include "serve/frame_encoder.h"
#include "view/screen_model_builder.h"

namespace fieldops {
namespace {

void BM_WebFrame(benchmark::State& state) {
  bench::MissionOnScreen game(static_cast<int>(state.range(0)));
  if (!game.error().empty()) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  ScreenModelBuilder builder;
  ScreenModel model;
  for (int i = 0; i < 3; ++i) builder.Build(model);
  serve::FrameEncoder encoder;
  std::string frame;
  encoder.Update(model);
  encoder.Frame(1, 0, frame);
  const std::size_t withScreen = frame.size();
  std::uint64_t seq = 1;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    encoder.Update(model);
    encoder.Frame(++seq, encoder.screenVersion(), frame);
    benchmark::DoNotOptimize(frame.data());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / frames);
  state.counters["wire_bytes"] = benchmark::Counter(static_cast<double>(frame.size()));
  state.counters["with_screen_bytes"] = benchmark::Counter(static_cast<double>(withScreen));
  state.counters["soldiers"] = benchmark::Counter(static_cast<double>(model.world.soldiers.size()));
}

BENCHMARK(BM_WebFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fieldops

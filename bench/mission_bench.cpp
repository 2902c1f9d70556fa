// One simulated second of a mission with `range(0)` enemies fighting: the arena of
// mission_second_arena.h (the WebAssembly build measures the same one). Reports time and heap
// allocations per simulated second.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "mission_second_arena.h"

namespace fieldops {
namespace {

void BM_MissionSecond(benchmark::State& state) {
  bench::MissionSecondArena arena(static_cast<int>(state.range(0)));
  const int deathsBefore = arena.deaths();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) arena.Second();
  const double seconds = static_cast<double>(state.iterations());
  state.counters["allocs/second"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / seconds);
  state.counters["deaths/second"] = benchmark::Counter(static_cast<double>(arena.deaths() - deathsBefore) / seconds);
  state.counters["kills"] = static_cast<double>(arena.kills());
  state.counters["alive"] = static_cast<double>(arena.alive());
  if (!arena.error().empty()) state.SkipWithError(arena.error().c_str());
}
BENCHMARK(BM_MissionSecond)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fieldops

#pragma once
// A sweep of seeds: each seed is one run of this program (`fieldops autoplay --seed S ...`)
// in a process of its own, on its own copy of the given save in a temporary folder, so one
// engine runs per process and the save the sweep started from is never written. Up to `jobs`
// run at once; their mission records are merged in seed order as they complete (kept on disk
// until their turn, never all in memory), so the merged records and summary do not depend on
// how many ran at once. Progress and the workers' warnings go to standard error.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/records/autoplay_summary.h"

namespace fieldops {

struct SweepOptions {
  std::uint32_t firstSeed = 0;
  std::uint32_t lastSeed = 0;
  int jobs = 1;
  int missionsPerSeed = 10;
  /// The save to start every seed from; empty or missing: each seed starts a fresh game.
  std::filesystem::path dataDir;
  /// The run's other flags, passed on to every worker (route, missions, ads, upgrades).
  std::vector<std::string> workerArgs;
  /// The merged mission records, one line each; none when null.
  std::ostream* missionsOut = nullptr;
  bool progressBar = false;
  /// The program each worker runs; empty: this program (/proc/self/exe).
  std::string program;
};

struct SweepResult {
  MissionTally tally;
  RunFigures figures;
  /// What went wrong, one message each (a worker that failed, a record that did not read back).
  std::vector<std::string> failures;
  bool interrupted = false;
};

/// Runs the sweep; progress and the workers' diagnostics go to `err`.
SweepResult RunSweep(const SweepOptions& options, std::ostream& err);

}  // namespace fieldops

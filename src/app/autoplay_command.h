#pragma once
// `fieldops autoplay [--data-dir DIR] [--missions N] [--seed N] [--no-ads] [--no-upgrades]`: the
// bot plays N missions from the current save, 60 frames per simulated second as fast as the
// machine allows, sends the application to the background and back after every mission (which
// saves) and ends with one JSON line on standard output for whoever tunes the content:
//
//   {"missions":N,"won":N,"lost":N,"coins":N,"open_levels":[per section],"frames":N,
//    "simulated_seconds":X,"wall_seconds":X,"levels":[{"section":S,"level":L,"played":N,
//    "won":N,"mean_time_left":X,"coins":N}]}
//
// Sections and levels count from 0; `coins` is the profile's balance at the end, a level's
// `coins` what its missions paid out; `mean_time_left` is the mean of the seconds left on the
// clock over the level's won missions (0 when none was won); `simulated_seconds` counts
// unscaled time. Progress goes to standard error: a bar on a terminal, a line per mission
// otherwise. The same seed and save give the same run and the same line but for wall_seconds.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/bot.h"
#include "app/game_host.h"

namespace fieldops {

struct AutoplayOptions {
  HostOptions host;
  int missions = 10;
  bool upgrades = true;
  /// Progress as a bar (a terminal) or as one line per mission.
  bool progressBar = false;
};

/// What a run produced, for the summary line.
struct AutoplayResult {
  std::vector<MissionRecord> missions;
  int coins = 0;
  std::vector<int> openLevels;
  std::int64_t frames = 0;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
  /// Why the run ended before playing every mission; empty when it did.
  std::string stopped;
  bool interrupted = false;
  /// Saves (atomic writes) that failed during the run, and the first one's message.
  std::uint64_t failedSaves = 0;
  std::string firstSaveError;
};

/// Plays the run; progress and diagnostics go to `err`.
AutoplayResult RunAutoplay(const AutoplayOptions& options, const GameRegistrar& registrar, std::ostream& err);

/// The summary line (without its newline).
std::string SummaryJson(const AutoplayResult& result);

/// Adds the `autoplay` command to `app`; when it runs it stores its exit status in `exitCode`.
void RegisterAutoplayCommand(CLI::App& app, int& exitCode);

}  // namespace fieldops

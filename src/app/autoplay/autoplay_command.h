#pragma once
// `fieldops autoplay`: the bot plays missions, 60 frames per simulated second as fast as the
// machine allows, and the run ends with one JSON summary line on standard output (the last line
// of all output; app/autoplay_summary.h has its keys).
//
//   fieldops autoplay [--data-dir DIR] [--missions N] [--seed N | --seeds A..B [--jobs N]]
//                     [--campaign | --section S --level L] [--missions-out FILE]
//                     [--no-ads] [--no-upgrades] [--profile NAME]
//
// One seed plays from the save in the data folder and keeps what it earns there, as a player
// would; after every mission the application goes to the background and back (which saves).
// A sweep (`--seeds A..B`) plays `--missions` per seed, each seed in a process of its own on its
// own copy of the save in a temporary folder, `--jobs` at a time, and never writes the save it
// started from; its records and summary are merged in seed order, so `--jobs 1` and `--jobs 8`
// give the same figures. The route: by default the newest open level of the newest open section;
// `--campaign` plays each section to its end before the next; `--section S --level L` (from 0)
// plays that level again and again. `--missions-out` writes one JSON line per mission
// (app/mission_log.h). Progress goes to standard error: a bar on a terminal, a line per mission
// otherwise. The same seeds and save give the same records and summary but for wall_seconds.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/records/autoplay_summary.h"
#include "app/bot/bot.h"
#include "app/host/game_host.h"

namespace fieldops {

struct AutoplayOptions {
  HostOptions host;
  int missions = 10;
  bool upgrades = true;
  /// Who the bot plays as.
  BotPlayer player;
  BotRoute route = BotRoute::Newest;
  int section = 0;
  int level = 0;
  /// Progress as a bar (a terminal) or as one line per mission.
  bool progressBar = false;
  /// Where each mission's log line goes as it ends (app/mission_log.h); none when null.
  std::ostream* missionsOut = nullptr;
  /// What the log lines name their origin by.
  std::string version;
  std::string content;
};

/// What a run produced, for the summary line.
struct AutoplayResult {
  std::vector<MissionRecord> missions;
  int coins = 0;
  std::vector<int> openLevels;
  std::int64_t frames = 0;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
  /// Why the run ended before playing every mission; empty when it did (or when a campaign
  /// reached its end, which is a complete run).
  std::string stopped;
  bool interrupted = false;
  /// The campaign won the last level of the last section before the missions were played.
  bool campaignComplete = false;
  /// Saves (atomic writes) that failed during the run, and the first one's message.
  std::uint64_t failedSaves = 0;
  std::string firstSaveError;
};

/// Plays the run on `host` and quits the game at its end; progress and diagnostics go to `err`.
AutoplayResult PlayAutoplay(GameHost& host, const AutoplayOptions& options, std::ostream& err);
/// The same on a host of its own made from `options.host` (benchmarks).
AutoplayResult RunAutoplay(const AutoplayOptions& options, const GameRegistrar& registrar, std::ostream& err);

/// The summary line of one run (without its newline).
std::string SummaryJson(const AutoplayResult& result);

/// Adds the `autoplay` command to `app`; when it runs it stores its exit status in `exitCode`.
void RegisterAutoplayCommand(CLI::App& app, int& exitCode);

}  // namespace fieldops

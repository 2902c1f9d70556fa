/*
 * Plays missions with a bot inside an in-process game host and reports the run as one JSON line
 * and an exit status. The command's callback turns the parsed flags into options, RunAutoplay
 * steps the host frame by frame until the run ends, and SummaryJson groups the collected mission
 * records by level. Results are read while the host is still up; failed saves are counted only
 * after it is gone. Progress and forwarded game warnings share the error stream, so the summary
 * has standard output to itself.
 */
#include "app/autoplay_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/content_registrar.h"
#include "app/player_driver.h"
#include "app/terminal_view.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "engine/storage.h"
#include "core/level_data_asset.h"
#include "engine/debug.h"

namespace fieldops {

namespace {

/// A bot that has pressed nothing and played no mission frame for this long is stuck: ten
/// simulated minutes (a mission ends by its clock long before).
constexpr std::int64_t kStuckFrames = 10 * 60 * GameHost::kFramesPerSecond;
/// Game warnings and errors passed on to standard error, at most.
constexpr int kMaxForwardedLogLines = 50;

// Needs at least one record in `done`: the line form reads the last one. The win count is taken
// afresh from the whole list on each call.
void ShowProgress(std::ostream& err, const AutoplayOptions& options, const std::vector<MissionRecord>& done) {
  int won = 0;
  for (const MissionRecord& m : done) won += m.won ? 1 : 0;
  const int count = static_cast<int>(done.size());
  const int coins = TerminalView::Coins();
  if (options.progressBar) {
    constexpr int kWidth = 30;
    // Multiplied before dividing, so 7 of 10 missions fill 7 * 30 / 10 = 21 places and leave 9
    // dashes. `count` must not pass `options.missions`, or the dash count would go negative and
    // turn into a huge size.
    const int filled = options.missions > 0 ? count * kWidth / options.missions : kWidth;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), '-') << "] " << count << '/' << options.missions
        << "  won " << won << "  lost " << count - won << "  coins " << coins << std::flush;
    return;
  }
  const MissionRecord& m = done.back();
  err << "mission " << count << '/' << options.missions << ": section " << m.section << " level " << m.level << ' '
      << (m.won ? "won" : "lost") << ", " << m.kills << " kills, " << m.coins << " coins paid, "
      << TerminalView::FormatClock(m.timeLeft) << " left; balance " << coins << '\n';
}

}  // namespace

AutoplayResult RunAutoplay(const AutoplayOptions& options, const GameRegistrar& registrar, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
  AutoplayResult result;
  int forwarded = 0;
  const Debug::SinkId sink = Debug::AddSink([&err, &forwarded, &options](LogType type, std::string_view message) {
    if (type == LogType::Log) return;
    // The counter is tested before it is raised, so the 51st warning finds it at 50 and prints
    // this notice once; later ones are dropped silently.
    if (forwarded == kMaxForwardedLogLines) err << (options.progressBar ? "\n" : "") << "log: (more lines not shown)\n";
    if (forwarded++ >= kMaxForwardedLogLines) return;
    err << (options.progressBar ? "\n" : "") << "log: " << message << '\n';
  });
  // Takes the sink out on an exception too. The sink refers to the local `forwarded`, and the
  // command's callback catches exceptions and carries on, so a sink left behind would write
  // through a dead reference.
  struct SinkGuard {
    Debug::SinkId id;
    ~SinkGuard() { Debug::RemoveSink(id); }
  } guard{sink};

  const auto start = Clock::now();
  // The count runs on across the process, so the run's own failures are the difference from this
  // value.
  const std::uint64_t failedBefore = Storage::failedWriteCount();
  {
    // The host lives in a block of its own so that writes failing in Quit or in its destruction
    // are still in the count taken below.
    GameHost host(options.host, registrar);
    PlayerDriver driver;
    BotOptions botOptions;
    botOptions.upgrades = options.upgrades;
    botOptions.seed = options.host.seed;
    Bot bot(driver, botOptions);
    // The bot goes first, so what it asks of the driver is in place before the driver's own step.
    // The hook holds references: both objects must be alive whenever the host runs a frame.
    host.SetBeforeFrame([&bot, &driver] {
      bot.BeforeFrame();
      driver.BeforeFrame();
    });

    while (static_cast<int>(bot.missions().size()) < options.missions && !host.finished()) {
      host.Frame();
      // A record comes back only on the frame that ends a mission, so the trip to the background
      // happens once per mission.
      if (bot.AfterFrame() != nullptr) {
        // A player switching apps after each mission; going to the background saves.
        host.Background();
        host.Foreground();
        ShowProgress(err, options, bot.missions());
      }
      if (bot.framesWithoutProgress() > kStuckFrames) {
        result.stopped = "the bot is stuck at " + bot.Describe();
        break;
      }
    }
    // A signal outranks the other reasons: even a run that was stuck, or had just played its last
    // mission, counts as interrupted.
    if (GameHost::signalled()) {
      result.interrupted = true;
      result.stopped = "interrupted";
    } else if (result.stopped.empty() && static_cast<int>(bot.missions().size()) < options.missions) {
      // With no reason noted and missions still to play, only `host.finished()` can have ended the
      // loop.
      result.stopped = "the game quit";
    }

    result.missions = bot.missions();
    result.coins = TerminalView::Coins();
    if (GlobalGameManager* game = GlobalGameManager::instance.get()) {
      if (const LevelDataAsset* levels = game->levelData.get()) {
        // A missing record still adds a 0, so each position in the list remains the section's
        // number.
        for (const auto& record : levels->levels) result.openLevels.push_back(record ? record->totalUnlockedLevels : 0);
      }
    }
    result.frames = host.frames();
    result.simulatedSeconds = host.simulatedSeconds();
    host.Quit();
  }
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.failedSaves = Storage::failedWriteCount() - failedBefore;
  if (result.failedSaves > 0) result.firstSaveError = Storage::firstWriteError();
  // The bar leaves the cursor in mid-line; without a finished mission none was drawn.
  if (options.progressBar && !result.missions.empty()) err << '\n';
  return result;
}

std::string SummaryJson(const AutoplayResult& result) {
  using Json = nlohmann::ordered_json;
  struct LevelTally {
    int played = 0;
    int won = 0;
    double timeLeftOnWins = 0.0;
    long long coins = 0;
  };
  // Sorted by section, then level, whatever the order of play. A level won with 40 seconds left,
  // lost, then won with 20 left gives played 3, won 2 and a mean of 30.
  std::map<std::pair<int, int>, LevelTally> levels;
  int won = 0;
  for (const MissionRecord& m : result.missions) {
    LevelTally& tally = levels[{m.section, m.level}];
    ++tally.played;
    tally.coins += m.coins;
    if (m.won) {
      ++won;
      ++tally.won;
      tally.timeLeftOnWins += static_cast<double>(m.timeLeft);
    }
  }
  Json summary;
  summary["missions"] = result.missions.size();
  summary["won"] = won;
  summary["lost"] = static_cast<int>(result.missions.size()) - won;
  summary["coins"] = result.coins;
  summary["open_levels"] = result.openLevels;
  summary["frames"] = result.frames;
  summary["simulated_seconds"] = result.simulatedSeconds;
  summary["wall_seconds"] = result.wallSeconds;
  Json list = Json::array();
  for (const auto& [key, tally] : levels) {
    Json entry;
    entry["section"] = key.first;
    entry["level"] = key.second;
    entry["played"] = tally.played;
    entry["won"] = tally.won;
    // Losses do not enter the mean. The test avoids 0.0 / 0, a NaN that the JSON library would
    // write as null.
    entry["mean_time_left"] = tally.won > 0 ? tally.timeLeftOnWins / tally.won : 0.0;
    entry["coins"] = tally.coins;
    list.push_back(std::move(entry));
  }
  summary["levels"] = std::move(list);
  return summary.dump();
}

void RegisterAutoplayCommand(CLI::App& app, int& exitCode) {
  struct Args {
    std::string dataDir;
    std::string contentDir;
    int missions = 10;
    std::uint32_t seed = 0;
    bool noAds = false;
    bool noUpgrades = false;
  };
  // Parsing fills these fields after this function has returned, so the callback shares ownership
  // of them. `exitCode` is held by reference and must outlive the parse.
  auto args = std::make_shared<Args>();
  CLI::App* autoplay = app.add_subcommand("autoplay", "Let the bot play missions from the current save");
  AddDataDirOption(*autoplay, args->dataDir);
  AddContentDirOption(*autoplay, args->contentDir);
  autoplay->add_option("--missions", args->missions, "missions to play (default 10)")->check(CLI::Range(1, 1000000));
  autoplay->add_option("--seed", args->seed, "seed of the game's and the bot's random numbers (default 0)");
  autoplay->add_flag("--no-ads", args->noAds, "play without the ad service");
  autoplay->add_flag("--no-upgrades", args->noUpgrades, "buy no unlocks or upgrades (grenades still)");
  autoplay->callback([args, &exitCode] {
    AutoplayOptions options;
    options.host.dataDir = args->dataDir;
    options.host.contentDir = args->contentDir;
    options.host.seed = args->seed;
    options.host.ads = !args->noAds;
    options.host.simulatedRewardClock = true;
    options.missions = args->missions;
    options.upgrades = !args->noUpgrades;
    // Descriptor 2 is standard error, where progress goes; piping the summary elsewhere does not
    // turn the bar off.
    options.progressBar = isatty(2) != 0;
    GameHost::InstallSignalHandlers();
    Debug::SetConsoleOutput(false);
    AutoplayResult result;
    try {
      result = RunAutoplay(options, ContentRegistrar(), std::cerr);
    } catch (const std::exception& error) {
      std::cerr << "fieldops: " << error.what() << '\n';
      exitCode = 1;
      return;
    }
    // Printed for a run that stopped early as well, covering the missions it finished; after an
    // exception there is no summary.
    std::cout << SummaryJson(result) << '\n' << std::flush;
    if (!result.stopped.empty()) std::cerr << "fieldops: autoplay stopped early: " << result.stopped << '\n';
    if (result.failedSaves > 0) {
      // The run played, but what it earned is not on disk: that is not a success.
      std::cerr << "fieldops: " << result.failedSaves << " saves failed; progress is not kept (first: "
                << result.firstSaveError << ")\n";
    }
    // 130 is the shell's convention for an interrupt (128 + signal 2) and wins over failed saves.
    // 0 needs every mission played and no failed save; the rest is 1.
    exitCode = result.interrupted ? 130 : (result.stopped.empty() && result.failedSaves == 0 ? 0 : 1);
  });
}

}  // namespace fieldops

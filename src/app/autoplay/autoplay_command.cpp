/*
 * Turns the command line of the autoplay command into either one bot run in this process or a
 * sweep over many seeds. The callback first checks the seeds, the shard and the player, then opens
 * the mission log, and only then hands over to RunSweep or to PlayAutoplay. PlayAutoplay steps the
 * host frame by frame, logs each mission as it ends and gathers an AutoplayResult, which Report
 * turns into messages, a summary line and an exit status. A sweep's workers run this same command
 * with one seed each, so their standard error and summary line are input to the sweep.
 */
#include "app/autoplay/autoplay_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_sweep.h"
#include "app/cli/cli.h"
#include "app/cli/game_command.h"
#include "app/host/content_registrar.h"
#include "app/posix/data_folder.h"
#include "app/posix/exit_signals.h"
#include "app/records/mission_log.h"
#include "app/host/player_driver.h"
#include "app/host/program_identity.h"
#include "app/host/readouts.h"
#include "content/content_data.h"
#include "content/content_source.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "engine/storage/storage.h"
#include "core/level_data_asset.h"
#include "engine/debug.h"

namespace fieldops {

namespace {

/// A bot that has pressed nothing and played no mission frame for this long is stuck: ten
/// simulated minutes (a mission ends by its clock long before).
constexpr std::int64_t kStuckFrames = 10 * 60 * GameHost::kFramesPerSecond;
/// Game warnings and errors passed on to standard error, at most.
constexpr int kMaxForwardedLogLines = 50;

// Draws the bar or writes the line for the mission that ended last. Without the bar `done` must
// not be empty, because its last record is read.
void ShowProgress(std::ostream& err, const AutoplayOptions& options, const std::vector<MissionRecord>& done) {
  int won = 0;
  for (const MissionRecord& m : done) won += m.won ? 1 : 0;
  const int count = static_cast<int>(done.size());
  const int coins = CurrentCoins();
  if (options.progressBar) {
    constexpr int kWidth = 30;
    // With 3 of 10 missions done, 3 * 30 / 10 gives 9 '#' and 21 '-'. The count must not pass
    // options.missions, or kWidth - filled turns negative and its cast to size_t becomes a huge
    // length.
    const int filled = options.missions > 0 ? count * kWidth / options.missions : kWidth;
    // The carriage return redraws the bar in place and no newline follows, so whatever is written
    // next must begin with a newline of its own.
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), '-') << "] " << count << '/' << options.missions
        << "  won " << won << "  lost " << count - won << "  coins " << coins << std::flush;
    return;
  }
  const MissionRecord& m = done.back();
  // A sweep reads this line back from its workers: it counts a mission by the leading "mission ",
  // takes the text after the first ": " and looks for " won," in it. Changing any of these pieces
  // breaks the sweep's progress counts.
  err << "mission " << count << '/' << options.missions << ": section " << m.section << " level " << m.level << ' '
      << (m.won ? "won" : "lost") << ", " << m.kills << " kills, " << m.coins << " coins paid, "
      << FormatClock(m.timeLeft) << " left; balance " << coins << '\n';
}

}  // namespace

// Each turn of the loop runs one frame, asks the bot whether a mission ended in it, and then
// checks the reasons to stop early. The result is filled in two steps: the game's figures before
// Quit, the time and failed saves after it.
AutoplayResult PlayAutoplay(GameHost& host, const AutoplayOptions& options, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
  AutoplayResult result;
  int forwarded = 0;
  // The sink holds references to `err`, `options` and the local counter, so it must not outlive
  // this call. Plain log messages return before they are counted.
  const Debug::SinkId sink = Debug::AddSink([&err, &forwarded, &options](LogType type, std::string_view message) {
    if (type == LogType::Log) return;
    const char* kind = type == LogType::Warning ? "warning: " : "error: ";
    if (forwarded == kMaxForwardedLogLines) {
      err << (options.progressBar ? "\n" : "") << "fieldops: " << kind << "(more lines not shown)\n";
    }
    if (forwarded++ >= kMaxForwardedLogLines) return;
    err << (options.progressBar ? "\n" : "") << "fieldops: " << kind << message << '\n';
  });
  // Removes the sink on every way out, an exception included. Being declared after `forwarded`,
  // the guard is destroyed before it, so the sink never sees a dead counter.
  struct SinkGuard {
    Debug::SinkId id;
    ~SinkGuard() { Debug::RemoveSink(id); }
  } guard{sink};

  const auto start = Clock::now();
  // The storage keeps a running count, so the run's own failures are the difference from this
  // starting value.
  const std::uint64_t failedBefore = Storage::failedWriteCount();
  {
    PlayerDriver driver;
    BotOptions botOptions;
    botOptions.upgrades = options.upgrades;
    botOptions.player = options.player;
    botOptions.seed = options.host.seed;
    botOptions.route = options.route;
    botOptions.section = options.section;
    botOptions.level = options.level;
    Bot bot(driver, botOptions);
    // The callback refers to `bot` and `driver`, which live only in this block, so no frame may
    // run on the host after the block ends.
    host.SetBeforeFrame([&bot, &driver] {
      bot.BeforeFrame();
      driver.BeforeFrame();
    });

    while (static_cast<int>(bot.missions().size()) < options.missions && !host.finished()) {
      host.Frame();
      if (const MissionRecord* ended = bot.AfterFrame()) {
        if (options.missionsOut != nullptr) {
          // The record is written and flushed before the host goes to the background, so the log
          // already holds this mission if the process dies during the save.
          const MissionLogEntry entry{options.host.seed, *ended, options.version, options.content, options.player.name};
          *options.missionsOut << MissionLogLine(entry) << '\n' << std::flush;
        }
        // A player switching apps after each mission; going to the background saves.
        host.Background();
        host.Foreground();
        ShowProgress(err, options, bot.missions());
        // Leaving here keeps `stopped` empty, so a campaign won after fewer missions than asked
        // for still counts as a complete run.
        if (bot.campaignComplete()) {
          result.campaignComplete = true;
          break;
        }
      }
      if (!bot.routeError().empty()) {
        result.stopped = bot.routeError();
        break;
      }
      // At 60 frames per simulated second the limit is 36000 frames, and the run stops on the
      // first count above it, 36001.
      if (bot.framesWithoutProgress() > kStuckFrames) {
        result.stopped = "the bot is stuck at " + bot.Describe();
        break;
      }
    }
    // Checked whichever way the loop ended, so a signal replaces any other reason, even a route
    // error found in the same frame.
    if (GameHost::signalled()) {
      result.interrupted = true;
      result.stopped = "interrupted";
    } else if (result.stopped.empty() && !result.campaignComplete &&
               static_cast<int>(bot.missions().size()) < options.missions) {
      // What remains is a host that finished on its own, for example after 3 of 10 missions, with
      // no signal, route error or stuck bot to explain it.
      result.stopped = "the game quit";
    }

    result.missions = bot.missions();
    result.coins = CurrentCoins();
    // Read before Quit, while the game is still running. Without a game manager or level data the
    // list stays empty; a null record still adds a 0, so later entries keep their positions, by
    // which a sweep merges them.
    if (GlobalGameManager* game = GlobalGameManager::instance.get()) {
      if (const LevelDataAsset* levels = game->levelData.get()) {
        for (const auto& record : levels->levels) result.openLevels.push_back(record ? record->totalUnlockedLevels : 0);
      }
    }
    result.frames = host.frames();
    result.simulatedSeconds = host.simulatedSeconds();
    host.Quit();
  }
  // Taken after Quit, so the time includes shutting the game down, and the count below includes
  // writes that failed during it.
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.failedSaves = Storage::failedWriteCount() - failedBefore;
  if (result.failedSaves > 0) result.firstSaveError = Storage::firstWriteError();
  // Ends the line the bar was drawn on, so that later messages start on a fresh one.
  if (options.progressBar && !result.missions.empty()) err << '\n';
  return result;
}

// The host lasts just for this call; the result is returned by value and holds nothing of it.
AutoplayResult RunAutoplay(const AutoplayOptions& options, const GameRegistrar& registrar, std::ostream& err) {
  GameHost host(options.host, registrar);
  return PlayAutoplay(host, options, err);
}

// Builds the tally from the single mission records, then uses the same overload as a sweep does,
// so both kinds of run print the same form of summary. Early stops and failed saves are not handed
// on here; Report tells them on standard error.
std::string SummaryJson(const AutoplayResult& result) {
  MissionTally tally;
  for (const MissionRecord& m : result.missions) tally.Add(m);
  RunFigures figures;
  figures.coins = result.coins;
  figures.openLevels = result.openLevels;
  figures.frames = result.frames;
  figures.simulatedSeconds = result.simulatedSeconds;
  figures.wallSeconds = result.wallSeconds;
  return SummaryJson(tally, figures);
}

namespace {

/// "A..B" (inclusive) or "A": the seeds of a sweep. False for anything else or B < A.
bool ParseSeedRange(const std::string& text, std::uint32_t& first, std::uint32_t& last) {
  const auto number = [](std::string_view digits, std::uint32_t& out) {
    // Ten digits are enough for 4294967295, and even 9999999999 fits the 64-bit value, so the sum
    // below cannot overflow before the range check. Empty text, signs and spaces are refused.
    if (digits.empty() || digits.size() > 10) return false;
    std::uint64_t value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xffffffffULL) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
  };
  const std::size_t dots = text.find("..");
  // A single number is parsed into both ends, so "7" becomes the range 7..7.
  if (dots == std::string::npos) return number(text, first) && number(text, last);
  // `first` may already be overwritten when the second number fails, so callers must not use
  // either value after a false result.
  return number(std::string_view(text).substr(0, dots), first) &&
         number(std::string_view(text).substr(dots + 2), last) && first <= last;
}

/// "K/N" with 1 <= K <= N: the K-th of N parts of a sweep. False for anything else.
bool ParseShard(const std::string& text, std::uint32_t& part, std::uint32_t& parts) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  std::uint32_t k = 0;
  std::uint32_t n = 0;
  if (!ParseSeedRange(text.substr(0, slash), k, k) || !ParseSeedRange(text.substr(slash + 1), n, n)) return false;
  // The lower bound on the part matters to ShardOf, which computes part - 1 without a sign.
  if (k < 1 || n < 1 || k > n) return false;
  part = k;
  parts = n;
  return true;
}

/// The seeds of part `part` (from 1) of `parts` equal parts of first..last, in order, so the
/// parts' records one after another are the whole sweep's. A part's size differs from
/// another's by one at most.
void ShardOf(std::uint32_t& first, std::uint32_t& last, std::uint32_t part, std::uint32_t parts) {
  // Widened to 64 bits because 0..4294967295 holds 2^32 seeds, a count that would wrap to 0 in 32
  // bits.
  const std::uint64_t count = static_cast<std::uint64_t>(last) - first + 1;
  // Seeds 0..9 in 3 parts give 0..2, 3..5 and 6..9: part 2 begins at 10 * 1 / 3 = 3 and ends
  // before 10 * 2 / 3 = 6. Each part begins where the one before it ended, so no seed is lost or
  // played twice. There must be no more parts than seeds, or a part could be empty and its last
  // seed would fall below its first.
  const std::uint64_t begin = first + count * (part - 1) / parts;
  const std::uint64_t end = first + count * part / parts;  // one past the part's last seed
  first = static_cast<std::uint32_t>(begin);
  last = static_cast<std::uint32_t>(end - 1);
}

/// Seeds one sweep may play at most: a bigger sweep is an array job of several (README).
constexpr std::uint64_t kMaxSweepSeeds = 1'000'000;

/// Tells how a run went: why it stopped early, saves that failed, a log that could not be
/// written, then the summary, the last line of all output. Returns the exit status.
int Report(const AutoplayResult& result, std::ostream* missionsOut, const std::string& missionsOutName) {
  bool failed = !result.stopped.empty();
  if (!result.stopped.empty()) std::cerr << "fieldops: autoplay stopped early: " << result.stopped << '\n';
  if (result.failedSaves > 0) {
    // The run played, but what it earned is not on disk: that is not a success.
    std::cerr << "fieldops: " << result.failedSaves << " saves failed; progress is not kept (first: "
              << result.firstSaveError << ")\n";
    failed = true;
  }
  // The stream keeps its error state, so this also catches a record that failed to write earlier
  // in the run, not just a failing flush.
  if (missionsOut != nullptr && !missionsOut->flush()) {
    std::cerr << "fieldops: --missions-out: cannot write " << missionsOutName << '\n';
    failed = true;
  }
  // The summary is the last line of all output.
  std::cout << SummaryJson(result) << '\n' << std::flush;
  // An interruption takes precedence over other failures: 130 is the shell convention of 128 plus
  // SIGINT's number 2, used here for whichever signal stopped the run.
  return result.interrupted ? 130 : (failed ? 1 : 0);
}

}  // namespace

void RegisterAutoplayCommand(CLI::App& app, int& exitCode) {
  struct Args {
    std::string dataDir;
    std::string contentDir;
    int missions = 10;
    std::uint32_t seed = 0;
    std::string seeds;
    std::string shard;
    int jobs = 1;
    bool campaign = false;
    // -1 lies outside the range the option accepts, so it marks a level that was not chosen.
    int section = -1;
    int level = -1;
    std::string missionsOut;
    bool noAds = false;
    bool noUpgrades = false;
    std::string profile;
    bool scratchCopy = false;
  };
  // The options write into these fields and the callback reads them while the command line is
  // parsed, after this function has returned. Shared ownership by the callback keeps them alive
  // until then; `exitCode` is held by reference and must outlive the parse as well.
  auto args = std::make_shared<Args>();
  CLI::App* autoplay = app.add_subcommand("autoplay", "Let the bot play missions from the current save");
  AddDataDirOption(*autoplay, args->dataDir);
  AddContentDirOption(*autoplay, args->contentDir);
  autoplay->add_option("--missions", args->missions, "missions to play, per seed in a sweep (default 10)")
      ->check(CLI::Range(1, 1000000));
  CLI::Option* seed =
      autoplay->add_option("--seed", args->seed, "seed of the game's and the bot's random numbers (default 0)");
  CLI::Option* seeds = autoplay->add_option(
      "--seeds", args->seeds,
      "sweep the seeds A..B (inclusive), each from its own copy of the save, which is never written");
  seeds->excludes(seed);
  CLI::Option* jobs =
      autoplay->add_option("--jobs", args->jobs, "seeds of a sweep played at once, one process each (default 1)")
          ->check(CLI::Range(1, 1024));
  jobs->needs(seeds);
  autoplay
      ->add_option("--shard", args->shard,
                   "play only the K-th of N equal parts of the --seeds (K/N, from 1/N to N/N), for a batch "
                   "system's array job; the parts' mission logs together are the whole sweep's")
      ->needs(seeds);
  CLI::Option* campaign = autoplay->add_flag(
      "--campaign", args->campaign, "play as a player would: the newest open level, every section to its end");
  CLI::Option* section =
      autoplay->add_option("--section", args->section, "play one level again and again: its section (from 0)")
          ->check(CLI::Range(0, 999));
  CLI::Option* level =
      autoplay->add_option("--level", args->level, "the level of --section to play (from 0)")->check(CLI::Range(0, 999));
  // Each of the two requires the other, so the callback can test `section` alone and rely on
  // `level` being set too.
  section->needs(level);
  level->needs(section);
  campaign->excludes(section);
  campaign->excludes(level);
  autoplay->add_option("--missions-out", args->missionsOut,
                       "write one JSON line per mission to FILE (- for standard output, before the summary)");
  autoplay->add_flag("--no-ads", args->noAds, "play without the ad service");
  autoplay->add_flag("--no-upgrades", args->noUpgrades, "buy no unlocks or upgrades (grenades still)");
  autoplay->add_option("--profile", args->profile,
                       "the kind of player the bot plays as (players.json: weak, average, strong; default: its "
                       "\"default\")");
  // A sweep's worker plays on a copy thrown away after it: nothing of it need reach the device.
  autoplay->add_flag("--scratch-copy", args->scratchCopy, "the data folder is a copy thrown away after the run")
      ->group("");
  // Arguments are checked before anything is opened or started. Wrong arguments give status 2,
  // while content that does not load, a log that cannot be opened or a sweep that throws gives 1.
  autoplay->callback([args, &exitCode] {
    std::uint32_t firstSeed = args->seed;
    std::uint32_t lastSeed = args->seed;
    const bool sweep = !args->seeds.empty();
    if (sweep && !ParseSeedRange(args->seeds, firstSeed, lastSeed)) {
      std::cerr << "fieldops: --seeds: expected A..B with 0 <= A <= B < 2^32, or one seed; found '" << args->seeds
                << "'\n";
      exitCode = 2;
      return;
    }
    if (!args->shard.empty()) {
      std::uint32_t part = 0;
      std::uint32_t parts = 0;
      if (!ParseShard(args->shard, part, parts)) {
        std::cerr << "fieldops: --shard: expected K/N with 1 <= K <= N; found '" << args->shard << "'\n";
        exitCode = 2;
        return;
      }
      const std::uint64_t count = static_cast<std::uint64_t>(lastSeed) - firstSeed + 1;
      // Keeps ShardOf's precondition: with at least one seed per part, no part comes out empty.
      if (parts > count) {
        std::cerr << "fieldops: --shard: " << parts << " parts of " << count << (count == 1 ? " seed" : " seeds")
                  << ": at most one part per seed\n";
        exitCode = 2;
        return;
      }
      ShardOf(firstSeed, lastSeed, part, parts);
    }
    // Checked after the split, so the limit holds for this part and not for the whole range:
    // 0..1999999 is refused as it is, but its part 1/2 is exactly 1000000 seeds and runs.
    if (static_cast<std::uint64_t>(lastSeed) - firstSeed + 1 > kMaxSweepSeeds) {
      std::cerr << "fieldops: --seeds: at most " << kMaxSweepSeeds << " seeds in one sweep\n";
      exitCode = 2;
      return;
    }
    // The player, from the content played: a name it does not know is refused before anything runs.
    BotPlayer player;
    try {
      const BotPlayersData players = LoadContent(ContentSource::Folder(args->contentDir)).botPlayers;
      const std::string& name = args->profile.empty() ? players.defaultPlayer : args->profile;
      const BotPlayer* found = players.Find(name);
      if (found == nullptr) {
        std::cerr << "fieldops: --profile: no player '" << name << "' (players.json has " << players.Names() << ")\n";
        exitCode = 2;
        return;
      }
      // Copied because `found` points into `players`, which ends with this block.
      player = *found;
    } catch (const std::exception& error) {
      std::cerr << "fieldops: " << error.what() << '\n';
      exitCode = 1;
      return;
    }
    std::ofstream missionsFile;
    const bool missionsToStdout = args->missionsOut == "-";  // as `save decode` reads "-"
    if (!args->missionsOut.empty() && !missionsToStdout) {
      // An existing file is emptied here, which is why the seeds and the player are checked first.
      missionsFile.open(args->missionsOut, std::ios::binary | std::ios::trunc);
      if (!missionsFile) {
        std::cerr << "fieldops: --missions-out: cannot write " << args->missionsOut << '\n';
        exitCode = 1;
        return;
      }
    }
    // Null when no log was asked for. The file is a local of this callback, which is enough
    // because both kinds of run finish before it returns.
    std::ostream* missionsOut = missionsToStdout ? &std::cout : missionsFile.is_open() ? &missionsFile : nullptr;
    Debug::SetConsoleOutput(false);
    // Tests standard error, where progress goes. A worker's standard error is a pipe, so it writes
    // the one-line form that the sweep reads.
    const bool progressBar = isatty(2) != 0;

    if (sweep) {
      // The sweep's own process plays nothing: it ends its workers on these signals.
      ExitSignals::Install();
      GameHost::SetQuitRequest(&ExitSignals::Requested);
      SweepOptions options;
      options.firstSeed = firstSeed;
      options.lastSeed = lastSeed;
      options.jobs = args->jobs;
      options.missionsPerSeed = args->missions;
      // If neither the option nor a default names a folder, dataDir stays empty, nothing is copied
      // and every seed starts from an empty data folder.
      if (!args->dataDir.empty()) {
        options.dataDir = args->dataDir;
      } else if (const auto folder = DefaultDataFolder()) {
        options.dataDir = *folder;
      }
      // Start adds the arguments that differ by seed: the data folder, the seed, the log file and
      // --scratch-copy. Options that shape play must be repeated here, or the workers would run
      // with their defaults.
      options.workerArgs = {"--missions", std::to_string(args->missions)};
      if (args->campaign) options.workerArgs.push_back("--campaign");
      if (args->section >= 0) {
        options.workerArgs.insert(options.workerArgs.end(), {"--section", std::to_string(args->section), "--level",
                                                             std::to_string(args->level)});
      }
      if (!args->contentDir.empty()) {
        options.workerArgs.insert(options.workerArgs.end(), {"--content-dir", args->contentDir});
      }
      if (args->noAds) options.workerArgs.push_back("--no-ads");
      if (args->noUpgrades) options.workerArgs.push_back("--no-upgrades");
      // Passes the name already looked up, so the workers get the default player by name when no
      // profile was given.
      options.workerArgs.insert(options.workerArgs.end(), {"--profile", player.name});
      options.missionsOut = missionsOut;
      options.progressBar = progressBar;
      SweepResult result;
      try {
        result = RunSweep(options, std::cerr);
      } catch (const std::exception& error) {
        std::cerr << "fieldops: " << error.what() << '\n';
        exitCode = 1;
        return;
      }
      // The merge writes records without checking the stream, so its lasting error state is tested
      // once here and turned into a failure.
      if (missionsOut != nullptr && !*missionsOut) result.failures.push_back("cannot write " + args->missionsOut);
      for (const std::string& failure : result.failures) std::cerr << "fieldops: " << failure << '\n';
      if (result.interrupted) std::cerr << "fieldops: the sweep was interrupted\n";
      // The summary is the last line of all output.
      std::cout << SummaryJson(result.tally, result.figures) << '\n' << std::flush;
      // The summary above is printed even when seeds failed, so the status is what tells a partial
      // sweep from a full one.
      exitCode = result.interrupted ? 130 : (result.failures.empty() ? 0 : 1);
      return;
    }

    // A sweep's worker plays on a copy thrown away after it: nothing of it need reach the device.
    if (args->scratchCopy) Storage::SetFlushing(false);
    AutoplayOptions options;
    options.host.dataDir = args->dataDir;
    options.host.contentDir = args->contentDir;
    options.host.seed = args->seed;
    options.host.ads = !args->noAds;
    options.host.simulatedRewardClock = true;
    options.missions = args->missions;
    options.upgrades = !args->noUpgrades;
    options.player = player;
    // Without either choice the route keeps its default, Newest. The option rules exclude
    // --campaign together with --section, so the two assignments cannot compete.
    if (args->campaign) options.route = BotRoute::Campaign;
    if (args->section >= 0) {
      options.route = BotRoute::Fixed;
      options.section = args->section;
      options.level = args->level;
    }
    options.progressBar = progressBar;
    options.missionsOut = missionsOut;
    exitCode = RunGameCommand(options.host, ContentRegistrar(), std::cerr, [&](GameHost& host, SaveWatch&) {
      // The version and the content hash go into the log records alone, so they are worked out
      // only when a log is written, and before the first mission can end.
      if (missionsOut != nullptr) {
        options.version = ProgramVersion();
        options.content = PlayedContentHash(args->contentDir);
      }
      // PlayAutoplay has quit the game by the time Report runs, so saves that failed while
      // quitting still turn the exit status into a failure.
      return Report(PlayAutoplay(host, options, std::cerr), missionsOut, args->missionsOut);
    });
  });
}

}  // namespace fieldops

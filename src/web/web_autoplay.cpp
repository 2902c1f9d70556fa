/*
 * Plays missions with a bot inside a game host, frame by frame, and returns the log as text, one
 * line per mission; a second function times simulated mission seconds. Failures become a last JSON
 * line in the same text, after the missions already logged.
 */
#include "web/web_autoplay.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/bot/bot.h"
#include "app/host/content_registrar.h"
#include "app/host/game_host.h"
#include "app/host/player_driver.h"
#include "app/host/program_identity.h"
#include "app/records/mission_log.h"
#include "mission_second_arena.h"
#include "web/default_player.h"

namespace fieldops {

namespace {

/// As `fieldops autoplay`: a bot that has made no progress for ten simulated minutes is stuck.
constexpr std::int64_t kStuckFrames = 10 * 60 * GameHost::kFramesPerSecond;

// dump escapes quotes and line breaks, so a message stays on one line whatever it holds.
std::string ErrorLine(const std::string& message) { return nlohmann::json{{"error", message}}.dump() + "\n"; }

}  // namespace

std::string WebAutoplay(const std::string& dataDir, std::uint32_t seed, int missions, bool ads) {
  std::string out;
  try {
    HostOptions options;
    options.dataDir = dataDir;
    options.seed = seed;
    options.ads = ads;
    options.simulatedRewardClock = true;
    GameHost host(options, ContentRegistrar());
    PlayerDriver driver;
    BotOptions botOptions;
    botOptions.player = DefaultBotPlayer();
    botOptions.seed = seed;
    Bot bot(driver, botOptions);
    // The bot works through the driver, so its turn comes first and the driver's follows within
    // the same frame.
    host.SetBeforeFrame([&bot, &driver] {
      bot.BeforeFrame();
      driver.BeforeFrame();
    });
    const std::string version = ProgramVersion();
    const std::string content = PlayedContentHash({});
    // With missions at 0 or below no frame runs. The cast keeps the comparison signed; otherwise a
    // negative count would turn into a huge one.
    while (static_cast<int>(bot.missions().size()) < missions && !host.finished()) {
      host.Frame();
      if (const MissionRecord* ended = bot.AfterFrame()) {
        out += MissionLogLine(MissionLogEntry{seed, *ended, version, content, botOptions.player.name});
        out += '\n';
        host.Background();
        host.Foreground();
        if (bot.campaignComplete()) break;
      }
      if (!bot.routeError().empty()) return out + ErrorLine(bot.routeError());
      if (bot.framesWithoutProgress() > kStuckFrames) return out + ErrorLine("the bot is stuck at " + bot.Describe());
    }
    host.Quit();
  } catch (const std::exception& failure) {
    out += ErrorLine(failure.what());
  }
  return out;
}

double MissionSecondMilliseconds(int enemies, int seconds) {
  using Clock = std::chrono::steady_clock;
  bench::MissionSecondArena arena(enemies);
  // -1 means nothing was measured; the test also keeps a zero out of the division below.
  if (!arena.error().empty() || seconds <= 0) return -1.0;
  // The clock starts after the arena is built, so its setup is not counted.
  const auto start = Clock::now();
  for (int s = 0; s < seconds; ++s) arena.Second();
  // The average per simulated second: 5 seconds run in 40 ms give 8.0.
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / seconds;
}

}  // namespace fieldops

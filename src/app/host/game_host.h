#pragma once
// GameHost: the platform around the game for `fieldops play` and `fieldops autoplay`. It sets
// the data folder, creates the Engine, lets the content register its scenes, seeds every random
// source with the run's seed and then steps the game 60 frames per simulated second. The game
// itself never sees how it was started: the host only sets the platform up (data folder, seed,
// whether an ad service exists, where the daily-reward clock reads the time).
//
// An interrupt, termination or hang-up signal, or a closed output pipe, ends the run the way a
// phone ends an app: the engine quits (every component hears OnApplicationQuit, which saves)
// before the process exits. The host knows nothing of signals (it builds for the browser too):
// the command that installs them hands it their flag (SetQuitRequest; see ExitSignals).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace fieldops {

class RewardClock;

/// What the command line may choose about the platform.
struct HostOptions {
  /// The persistent data folder; empty keeps the engine's default (the user's data directory).
  std::string dataDir;
  /// A folder of data assets to play instead of those built into the program; empty: built in.
  std::string contentDir;
  /// Seeds the engine's random numbers and the shooter kit's shot spread.
  std::uint32_t seed = 0;
  /// Whether the local ad service exists.
  bool ads = true;
  /// Whether the daily-reward calendar counts simulated time from a fixed epoch (autoplay and
  /// scripted sessions) instead of the device's clock.
  bool simulatedRewardClock = true;
};

/// Registers the game's scenes on a fresh Engine. The real game passes the content's
/// registration; tests may pass small stand-in games.
using GameRegistrar = std::function<void(Engine& engine, const HostOptions& options,
                                         const std::shared_ptr<RewardClock>& rewardClock)>;

class GameHost {
 public:
  /// Frames per simulated second, and the frame time.
  static constexpr int kFramesPerSecond = 60;
  static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

  /// Sets the data folder (creating it; StorageError names it when that fails), creates the
  /// Engine, registers the game and seeds the random sources. The first frame runs with the
  /// first call of Frame.
  GameHost(const HostOptions& options, const GameRegistrar& registrar);
  /// Quits the game properly (which saves) when it has not quit yet.
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  Engine& engine() { return *engine_; }
  const HostOptions& options() const { return options_; }
  const std::shared_ptr<RewardClock>& rewardClock() const { return rewardClock_; }

  /// Called before every frame (the driver of the player writes its input here).
  void SetBeforeFrame(std::function<void()> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }

  /// One frame of kFrameSeconds. Nothing happens once the game has quit, or while the
  /// application is in the background (a phone does not run a backgrounded game). A pending
  /// signal quits instead.
  void Frame();
  /// Frames until `seconds` of simulated time have passed (at least one frame for a positive
  /// time); stops early when the game quits.
  void Advance(double seconds);

  /// The application goes to the background (which saves) and comes back.
  void Background();
  void Foreground();
  bool inBackground() const { return background_; }

  /// Quits the game properly: OnApplicationQuit everywhere, which saves. Once only.
  void Quit();
  /// The game has quit (a quit command, the game's own exit button, a signal).
  bool finished() const;

  /// Frames stepped and simulated (unscaled) seconds since the host started.
  std::int64_t frames() const { return frames_; }
  double simulatedSeconds() const { return static_cast<double>(frames_) * kFrameSeconds; }

  /// What asks every host to quit at its next frame from outside the game (the POSIX side's
  /// exit signals); nothing by default. A plain function, so a signal-driven flag can be read.
  using QuitRequest = bool (*)();
  static void SetQuitRequest(QuitRequest request);
  /// Whether it asked the run to end.
  static bool signalled();

 private:
  HostOptions options_;
  std::shared_ptr<RewardClock> rewardClock_;
  std::unique_ptr<Engine> engine_;
  std::function<void()> beforeFrame_;
  std::int64_t frames_ = 0;
  bool background_ = false;
  bool quit_ = false;
};

}  // namespace fieldops

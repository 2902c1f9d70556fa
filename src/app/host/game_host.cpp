#include "app/host/game_host.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/objects/scene_manager.h"
#include "engine/storage/storage.h"
#include "kits/input/touch_input.h"
#include "kits/rewards/reward_clock.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shot_random.h"

namespace fieldops {

GameHost::GameHost(const HostOptions& options, const GameRegistrar& registrar) : options_(options) {
  if (!options_.dataDir.empty()) Storage::SetPersistentDataPath(options_.dataDir);
  Storage::EnsureDataFolder();
  // What a crash left of a save's temporary files; a second game is refused before this point.
  Storage::RemoveLeftoverTemporaries();
  if (options_.simulatedRewardClock) {
    rewardClock_ = std::make_shared<SimulatedRewardClock>();
  } else {
    rewardClock_ = std::make_shared<SystemRewardClock>();
  }
  // Left-over input or hooks of an earlier game in this process must not reach this one.
  TouchInput::Reset();
  ShooterHooks::Reset();
  engine_ = std::make_unique<Engine>();
  // The engine starts from its default seed; the run's seed replaces it before anything draws.
  Random::InitState(options_.seed);
  ShotRandom::InitState(options_.seed);
  if (registrar) registrar(*engine_, options_, rewardClock_);
  // The game starts in the first scene of the build. A registration that asked for it already
  // is not disturbed: the newest load request wins and it names the same scene.
  if (SceneManager::sceneCountInBuildSettings() > 0) SceneManager::LoadScene(0);
}

GameHost::~GameHost() {
  Quit();
  engine_.reset();
  ShooterHooks::Reset();
  TouchInput::Reset();
}

bool GameHost::finished() const { return quit_ || engine_->quitRequested(); }

void GameHost::Frame() {
  if (signalled()) Quit();
  if (finished() || background_) return;
  if (beforeFrame_) beforeFrame_();
  engine_->Step(kFrameSeconds);
  ++frames_;
}

void GameHost::Advance(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  // Whole frames; a remainder of less than a frame still takes one, so "wait 0.01" is not lost.
  const auto count = static_cast<std::int64_t>(std::ceil(seconds * kFramesPerSecond - 1e-9));
  for (std::int64_t i = 0; i < count && !finished() && !background_; ++i) Frame();
}

void GameHost::Background() {
  if (finished() || background_) return;
  background_ = true;
  engine_->SetApplicationPaused(true);
}

void GameHost::Foreground() {
  if (finished() || !background_) return;
  background_ = false;
  engine_->SetApplicationPaused(false);
}

void GameHost::Quit() {
  if (quit_) return;
  quit_ = true;
  // The game may have quit by itself already (its exit button); saving twice is not wanted.
  if (!engine_->quitRequested()) engine_->Quit();
}

namespace {
std::atomic<GameHost::QuitRequest> quitRequest{nullptr};
}  // namespace

void GameHost::SetQuitRequest(QuitRequest request) { quitRequest.store(request); }

bool GameHost::signalled() {
  const QuitRequest request = quitRequest.load();
  return request != nullptr && request();
}

}  // namespace fieldops

/*
 * Steps the game by the page's clock and exchanges text messages with the page. Receive parses a
 * message, then either changes the watch mode or hands the message to the page input. Tick runs
 * the frames that are due, rebuilds the screen model, and queues a world message and a frame when
 * they have changed. Outgoing text passes through one bounded queue that Next empties from the
 * front, so a new world reaches the page ahead of the frame built in the same tick.
 */
#include "web/web_host.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/host/content_registrar.h"
#include "core/global_game_manager.h"
#include "serve/page_message.h"
#include "serve/world_watch.h"
#include "web/default_player.h"

namespace fieldops {

namespace {

std::string Dump(const nlohmann::json& message) {
  // Bytes that are not valid UTF-8 are replaced instead of making dump throw, which matters for
  // error texts about what the page sent.
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// Frames one step may run at most: a quarter of a second.
constexpr int kMaxFramesPerTick = 15;
/// Messages for the page kept at most; a page that takes none loses the oldest.
constexpr std::size_t kMaxOutbox = 256;

}  // namespace

WebHost::WebHost(const HostOptions& options)
    : host_(std::make_unique<GameHost>(options, ContentRegistrar())), input_(*host_, driver_) {
  // The hook holds `this`, so the object must stay where it was built; the deleted copy operations
  // see to that.
  host_->SetBeforeFrame([this] {
    input_.ReleaseKeys();
    if (bot_ != nullptr) bot_->BeforeFrame();
    driver_.BeforeFrame();
  });
  Queue(Dump({{"type", "welcome"},
              {"version", serve::kProtocolVersion},
              {"role", "player"},
              {"watch", false},
              {"speed", speed_}}));
}

WebHost::~WebHost() = default;

void WebHost::Queue(std::string message) {
  if (outbox_.size() >= kMaxOutbox) outbox_.pop_front();
  outbox_.push_back(std::move(message));
}

void WebHost::QueueError(const std::string& about, const std::string& why) {
  Queue(Dump({{"type", "error"}, {"about", about}, {"message", why}}));
}

void WebHost::Receive(std::string_view text) {
  const serve::PageMessageResult read = serve::ReadPageMessage(text);
  if (!read.message) {
    QueueError(read.type, read.error);
    return;
  }
  if (const auto* watch = std::get_if<serve::page::Watch>(&*read.message)) {
    SetWatch(watch->on, watch->speed);
    return;
  }
  std::string why;
  if (!input_.Apply(*read.message, why)) {
    QueueError(read.type, why);
    return;
  }
  // Of the pointer's phases only the release counts, so a drag does not ask for a save at each
  // move. model_ is the one built by an earlier Tick.
  const bool press = std::holds_alternative<serve::page::Press>(*read.message) ||
                     std::holds_alternative<serve::page::PressAt>(*read.message) ||
                     std::holds_alternative<serve::page::SetValue>(*read.message) ||
                     (std::holds_alternative<serve::page::Pointer>(*read.message) &&
                      std::get<serve::page::Pointer>(*read.message).phase == serve::page::PointerPhase::Up);
  if (press && !model_.inMission) saveAfterStep_ = true;
}

void WebHost::SetWatch(bool on, float speed) {
  // NaN would pass through clamp unchanged, so a speed that is not finite becomes 1 first; 20
  // becomes 8.
  speed_ = std::clamp(std::isfinite(speed) ? speed : 1.0f, 1.0f, 8.0f);
  if (on && bot_ == nullptr) {
    BotOptions options;
    options.player = DefaultBotPlayer();
    bot_ = std::make_unique<Bot>(driver_, options);
  }
  if (!on) {
    bot_.reset();
    driver_.ReleaseAll();
  }
  Queue(Dump({{"type", "watch"}, {"on", bot_ != nullptr}, {"speed", speed_}}));
}

void WebHost::Tick(double realSeconds) {
  if (host_->finished()) return;
  if (std::isfinite(realSeconds) && realSeconds > 0.0) pending_ += realSeconds;
  int frames = 0;
  // At 60 frames a second, 0.04 s runs two steps and carries about 0.007 s over to the next call.
  while (pending_ >= GameHost::kFrameSeconds && frames < kMaxFramesPerTick && !host_->finished()) {
    // Without the bot the speed has no effect; with it, 2.5 rounds to 3 frames a step.
    const int perFrame = bot_ != nullptr ? static_cast<int>(speed_ + 0.5f) : 1;
    for (int i = 0; i < perFrame && !host_->finished(); ++i) {
      host_->Frame();
      if (bot_ != nullptr && bot_->AfterFrame() != nullptr) {
        // As in watch mode served: a player switching apps after each mission, which saves.
        host_->Background();
        host_->Foreground();
      }
    }
    pending_ -= GameHost::kFrameSeconds;
    ++frames;
  }
  // After a one-second gap 15 steps have run and about 0.75 s remains; dropping it keeps the game
  // from racing to catch up.
  if (pending_ >= GameHost::kFrameSeconds) pending_ = 0.0;
  if (host_->finished()) return;
  // A tick too short for a frame leaves the request standing, so the save comes after the press
  // has had a frame to act.
  if (saveAfterStep_ && frames > 0) {
    saveAfterStep_ = false;
    Save();
  }

  builder_.Build(model_);
  QueueWorld();
  if (frames_.Update(model_)) ++sequence_;
  // Both counters start at 0, so no frame is queued until the encoder first reports a change.
  if (sentSequence_ == sequence_) return;
  frames_.Frame(sequence_, sentScreen_, frame_);
  sentSequence_ = sequence_;
  sentScreen_ = frames_.screenVersion();
  Queue(frame_);
}

void WebHost::QueueWorld() {
  if (world_.Update(model_.inMission)) Queue(world_.message());
}

bool WebHost::Next(std::string& out) {
  if (outbox_.empty()) return false;
  out = std::move(outbox_.front());
  outbox_.pop_front();
  return true;
}

void WebHost::Save() {
  if (host_->finished()) return;
  if (GlobalGameManager* game = GlobalGameManager::instance.get()) game->SaveData();
}

void WebHost::Quit() { host_->Quit(); }

}  // namespace fieldops

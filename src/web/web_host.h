#pragma once
// WebHost: the game inside the page. The page's worker steps it on the page's clock and talks
// to it in the messages `fieldops serve` uses (docs/protocol.md), so the page draws the in-page
// game and a served one with the same code: it takes the page's messages as text, and after
// each step has the frame (when the model changed) and the world (when the mission's world is
// new or changed) ready to be taken, one message at a time.
//
// The data folder lives in the worker's memory; the worker keeps it in the browser's storage.
// completedSaves() counts the saves the game finished, so the worker copies the set after each
// one, never in the middle of one.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "app/bot/bot.h"
#include "app/host/game_host.h"
#include "app/host/page_input.h"
#include "app/host/player_driver.h"
#include "serve/frame_encoder.h"
#include "serve/world_watch.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"

namespace fieldops {

class WebHost {
 public:
  /// Starts the game (the content built in) on the options' data folder.
  explicit WebHost(const HostOptions& options);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  /// One message from the page, as JSON text. A message that cannot be read or makes no sense
  /// now is answered with an error message and changes nothing.
  void Receive(std::string_view text);

  /// `realSeconds` of the page's clock have passed: the frames that are due (60 a second, at
  /// most a quarter of a second's worth at once: a tab that slept does not replay minutes),
  /// then the messages for the page.
  void Tick(double realSeconds);

  /// The next message for the page, oldest first; false when there is none.
  bool Next(std::string& out);

  /// Saves the game's set now, as it saves when it goes to the background. A page can be closed
  /// at any moment with no time left to store anything, so the host also saves after every step
  /// that followed the player's press on a menu (the set is a few KiB).
  void Save();
  /// Quits the game properly (which saves). Once only.
  void Quit();
  bool finished() const { return host_->finished(); }

  GameHost& host() { return *host_; }

 private:
  void SetWatch(bool on, float speed);
  void Queue(std::string message);
  void QueueWorld();
  void QueueError(const std::string& about, const std::string& why);

  std::unique_ptr<GameHost> host_;
  PlayerDriver driver_;
  PageInput input_;
  std::unique_ptr<Bot> bot_;
  float speed_ = 1.0f;
  double pending_ = 0.0;
  ScreenModelBuilder builder_;
  ScreenModel model_;
  serve::FrameEncoder frames_;
  std::uint64_t sequence_ = 0;
  std::uint64_t sentSequence_ = 0;
  std::uint64_t sentScreen_ = 0;
  std::string frame_;
  serve::WorldWatch world_;
  bool saveAfterStep_ = false;
  std::deque<std::string> outbox_;
};

}  // namespace fieldops

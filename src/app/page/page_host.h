#pragma once
// PageHost: the game's side of the page's protocol (docs/protocol.md). It hears the pages that
// connect to the server, lets the first one play and the others watch until it leaves, turns
// each page message into what a player's hands would do, and sends every page the screen model
// after the frames it can take.
//
// A message that cannot be read, or that makes no sense now, gets an error reply and changes
// nothing. A page that goes away, or says it is hidden, sends the game to the background (which
// saves) the way a phone does with an app; a page that plays again brings it back.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "app/host/page_input.h"
#include "app/host/player_driver.h"
#include "serve/frame_encoder.h"
#include "serve/page_message.h"
#include "serve/server.h"
#include "serve/world_watch.h"
#include "view/screen_model.h"
#include "view/screen_model_builder.h"

namespace fieldops {

class GameHost;

class PageHost final : public serve::ServerHandler {
 public:
  PageHost(GameHost& host, PlayerDriver& driver);
  ~PageHost() override;
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  /// The server the pages come through; set before it starts.
  void Attach(serve::Server& server) { server_ = &server; }

  void OnOpen(serve::ConnectionId id) override;
  void OnMessage(serve::ConnectionId id, std::string_view text) override;
  void OnClose(serve::ConnectionId id) override;

  /// Before every frame: lets go of one-frame inputs, and in watch mode lets the bot act.
  void BeforeFrame();
  /// After every frame: notices a mission the bot finished.
  void AfterFrame();
  /// After the frames of one tick: the screen model to every page that can take it.
  void SendFrames();

  /// Watch mode: the autoplay bot plays, `speed` frames a tick.
  void SetWatch(bool on, float speed);
  bool watching() const { return watch_; }
  float speed() const { return speed_; }

  serve::ConnectionId player() const { return player_; }

 private:
  void Handle(serve::ConnectionId id, const serve::PageMessageResult& read);
  void Reply(serve::ConnectionId id, const std::string& type, const std::string& error);
  void SendWelcome(serve::ConnectionId id);
  /// The world message when the mission's world is new or changed.
  void SendWorld();
  /// The newest frame to one page, when it can take one.
  void SendFrame(serve::ConnectionId id);
  /// The pages, the player first, copied: what a send sets off never changes the list a loop
  /// walks. (The server tells of a close from the event loop, after the send has returned, so
  /// the game goes to the background, which saves, outside any loop over the pages.)
  const std::vector<serve::ConnectionId>& Audience();
  /// `text` to every page.
  void Broadcast(const std::string& text);

  /// What a page has been sent.
  struct Page {
    std::uint64_t seq = 0;
    std::uint64_t screenVersion = 0;
  };

  GameHost& host_;
  PlayerDriver& driver_;
  PageInput input_;
  serve::Server* server_ = nullptr;
  serve::ConnectionId player_ = 0;
  /// Pages that watch, in the order they came: the first takes over when the player leaves.
  std::vector<serve::ConnectionId> watchers_;
  /// Audience()'s copy, kept so that a frame to every page allocates nothing.
  std::vector<serve::ConnectionId> audience_;
  std::unique_ptr<Bot> bot_;
  bool watch_ = false;
  float speed_ = 1.0f;
  std::uint64_t sequence_ = 0;
  ScreenModelBuilder builder_;
  ScreenModel model_;
  serve::FrameEncoder frames_;
  std::map<serve::ConnectionId, Page> pages_;
  std::string json_;
  serve::WorldWatch world_;
};

}  // namespace fieldops

#include "app/page/page_host.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/host/game_host.h"
#include "content/content_data.h"
#include "content/content_source.h"
#include "engine/debug.h"
#include "serve/world_watch.h"

namespace fieldops {

namespace {

std::string Dump(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

PageHost::PageHost(GameHost& host, PlayerDriver& driver) : host_(host), driver_(driver), input_(host, driver) {}

PageHost::~PageHost() = default;

void PageHost::SendWelcome(serve::ConnectionId id) {
  nlohmann::json welcome{{"type", "welcome"},
                         {"version", serve::kProtocolVersion},
                         {"role", id == player_ ? "player" : "watcher"},
                         {"watch", watch_},
                         {"speed", speed_}};
  server_->Send(id, Dump(welcome));
}

void PageHost::OnOpen(serve::ConnectionId id) {
  if (player_ == 0) {
    player_ = id;
    if (host_.inBackground()) host_.Foreground();
  } else {
    watchers_.push_back(id);
  }
  pages_[id] = Page{};
  SendWelcome(id);
  if (!world_.message().empty()) server_->Send(id, world_.message());
}

void PageHost::OnClose(serve::ConnectionId id) {
  pages_.erase(id);
  if (id != player_) {
    std::erase(watchers_, id);
    return;
  }
  player_ = 0;
  driver_.ReleaseAll();
  if (!watchers_.empty()) {
    player_ = watchers_.front();
    watchers_.erase(watchers_.begin());
    server_->Protect(player_, true);
    SendWelcome(player_);
  } else if (!host_.finished() && !host_.inBackground() && !watch_) {
    // Nobody is looking: as a phone does with an app that is closed, the game goes to the
    // background, which saves.
    host_.Background();
  }
}

void PageHost::Reply(serve::ConnectionId id, const std::string& type, const std::string& error) {
  server_->Send(id, Dump({{"type", "error"}, {"about", type}, {"message", error}}));
}

void PageHost::OnMessage(serve::ConnectionId id, std::string_view text) {
  const serve::PageMessageResult read = serve::ReadPageMessage(text);
  if (!read.message) {
    Reply(id, read.type, read.error);
    return;
  }
  // A page's hello is its taking a role; a socket that never sends one is dropped in time. The
  // player's is never dropped to make room for a newcomer.
  if (std::holds_alternative<serve::page::Hello>(*read.message)) {
    server_->Admit(id);
    if (id == player_) server_->Protect(id, true);
  }
  if (id != player_) {
    // A watching page may say how big it is; everything else belongs to the player.
    if (!std::holds_alternative<serve::page::Hello>(*read.message) &&
        !std::holds_alternative<serve::page::Resize>(*read.message)) {
      Reply(id, read.type, "another page is playing; this one watches until it leaves");
    }
    return;
  }
  Handle(id, read);
}

void PageHost::Handle(serve::ConnectionId id, const serve::PageMessageResult& read) {
  if (const auto* watch = std::get_if<serve::page::Watch>(&*read.message)) {
    SetWatch(watch->on, watch->speed);
    return;
  }
  std::string why;
  if (!input_.Apply(*read.message, why)) Reply(id, read.type, why);
}

void PageHost::SetWatch(bool on, float speed) {
  watch_ = on;
  speed_ = std::clamp(std::isfinite(speed) ? speed : 1.0f, 1.0f, 8.0f);
  if (on && bot_ == nullptr) {
    // The bot watched plays as the player the balance is made for (players.json's default).
    BotOptions options;
    try {
      const BotPlayersData players = LoadContent(ContentSource::Folder(host_.options().contentDir)).botPlayers;
      if (const BotPlayer* player = players.Find(players.defaultPlayer)) options.player = *player;
    } catch (const std::exception& error) {
      Debug::LogWarning(std::string("watch mode: the players cannot be read: ") + error.what());
    }
    bot_ = std::make_unique<Bot>(driver_, options);
  }
  if (!on) {
    bot_.reset();
    driver_.ReleaseAll();
  }
  if (server_ == nullptr) return;
  Broadcast(Dump({{"type", "watch"}, {"on", watch_}, {"speed", speed_}}));
}

const std::vector<serve::ConnectionId>& PageHost::Audience() {
  audience_.clear();
  if (player_ != 0) audience_.push_back(player_);
  audience_.insert(audience_.end(), watchers_.begin(), watchers_.end());
  return audience_;
}

void PageHost::Broadcast(const std::string& text) {
  // A copy of its own: rare messages, and safe whatever a send sets off.
  const std::vector<serve::ConnectionId> pages = Audience();
  for (const serve::ConnectionId id : pages) server_->Send(id, text);
}

void PageHost::BeforeFrame() {
  input_.ReleaseKeys();
  if (bot_ != nullptr) bot_->BeforeFrame();
  driver_.BeforeFrame();
}

void PageHost::AfterFrame() {
  if (bot_ != nullptr && bot_->AfterFrame() != nullptr) {
    host_.Background();
    host_.Foreground();
  }
}

void PageHost::SendWorld() {
  if (world_.Update(model_.inMission)) Broadcast(world_.message());
}

void PageHost::SendFrames() {
  if (server_ == nullptr || (player_ == 0 && watchers_.empty())) return;
  builder_.Build(model_);
  SendWorld();
  if (frames_.Update(model_)) ++sequence_;
  for (const serve::ConnectionId id : Audience()) SendFrame(id);
}

void PageHost::SendFrame(serve::ConnectionId id) {
  if (id == 0) return;
  Page& page = pages_[id];
  // A page still busy with an earlier frame skips this one; it gets the newest when it is free,
  // so nothing queues behind a slow reader.
  if (page.seq == sequence_ || !server_->ReadyForFrame(id)) return;
  frames_.Frame(sequence_, page.screenVersion, json_);
  page.seq = sequence_;
  page.screenVersion = frames_.screenVersion();
  server_->SendFrame(id, std::make_shared<const std::string>(json_));
}

}  // namespace fieldops

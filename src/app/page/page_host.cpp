#include "app/page/page_host.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/host/game_host.h"
#include "content/content_data.h"
#include "content/content_source.h"
#include "engine/debug.h"

#include "engine/widgets/pointer_router.h"
#include "kits/input/touch_input.h"
#include "serve/world_message.h"
#include "view/control_press.h"

namespace fieldops {

namespace {

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string Dump(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// Degrees the view turns for one CSS pixel of mouse movement.
constexpr float kLookDegreesPerPixel = 0.15f;

}  // namespace

PageHost::PageHost(GameHost& host, PlayerDriver& driver) : host_(host), driver_(driver) {}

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
  if (!world_.empty()) server_->Send(id, world_);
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
  if (id != player_) {
    // A watching page may say how big it is; everything else belongs to the player.
    if (!std::holds_alternative<serve::page::Hello>(*read.message) &&
        !std::holds_alternative<serve::page::Resize>(*read.message)) {
      Reply(id, read.type, "another page is playing; this one watches until it leaves");
    }
    return;
  }
  Handle(id, *read.message);
}

void PageHost::Handle(serve::ConnectionId id, const serve::PageMessage& message) {
  namespace page = serve::page;
  std::visit(Overloaded{
                 [&](const page::Hello& hello) {
                   touch_ = hello.touch;
                   LayOutFor(hello.width, hello.height);
                 },
                 [&](const page::Resize& resize) { LayOutFor(resize.width, resize.height); },
                 [&](const page::Press& press) {
                   std::string why;
                   if (!PressKey(press.key, why)) Reply(id, "press", why);
                 },
                 [&](const page::PressAt& press) {
                   const PointerRouter::Result result = PointerRouter::current().PressAt({press.x, press.y});
                   if (!result.pressed()) Reply(id, "press_at", "nothing there takes a press");
                 },
                 [&](const page::Pointer& pointer) {
                   PointerRouter& router = PointerRouter::current();
                   const Vector2 point{pointer.x, pointer.y};
                   switch (pointer.phase) {
                     case page::PointerPhase::Down:
                       router.PointerDown(pointer.id, point);
                       break;
                     case page::PointerPhase::Move:
                       router.PointerMove(pointer.id, point);
                       break;
                     case page::PointerPhase::Up:
                     case page::PointerPhase::Cancel:
                       router.PointerUp(pointer.id, point);
                       break;
                   }
                 },
                 [&](const page::Hold& hold) {
                   switch (hold.key) {
                     case page::HeldKey::Fire:
                       driver_.SetFire(hold.down);
                       break;
                     case page::HeldKey::Zoom:
                       driver_.SetZoom(hold.down);
                       break;
                     case page::HeldKey::Reload:
                       if (hold.down) driver_.Reload();
                       break;
                     case page::HeldKey::Grenade:
                       if (hold.down) driver_.ThrowGrenade();
                       break;
                   }
                 },
                 [&](const page::Move& move) { driver_.SetMove(move.x, move.y); },
                 [&](const page::Look& look) {
                   driver_.Turn(look.dx * kLookDegreesPerPixel, -look.dy * kLookDegreesPerPixel);
                 },
                 [&](const page::SetValue& set) {
                   std::string why;
                   if (!SetValue(set.key, set.value, why)) Reply(id, "set", why);
                 },
                 [&](const page::Back&) {
                   TouchInput::SetKey(KeyCode::Escape, true);
                   backFrames_ = 2;
                 },
                 [&](const page::Background&) {
                   if (!host_.inBackground()) host_.Background();
                 },
                 [&](const page::Foreground&) {
                   if (host_.inBackground()) host_.Foreground();
                 },
                 [&](const page::Watch& watch) { SetWatch(watch.on, watch.speed); },
             },
             message);
}

void PageHost::LayOutFor(int width, int height) {
  // The page draws the screen 1:1: the game lays its screens out for the page's own size.
  screenWidth_ = width;
  screenHeight_ = height;
  host_.engine().SetScreenSize(width, height);
}

bool PageHost::PressKey(const std::string& key, std::string& why) {
  builder_.Build(model_);
  const ModelControl* control = model_.Find(key);
  if (control == nullptr) {
    why = "no control '" + key + "' on the screen";
    return false;
  }
  if (control->kind == ControlKind::Slider) {
    why = "'" + control->name + "' is a slider: set its value";
    return false;
  }
  const PressResult result = PressModelControl(*control);
  if (!result.ok) why = "'" + control->name + "' " + result.why;
  return result.ok;
}

bool PageHost::SetValue(const std::string& key, float value, std::string& why) {
  builder_.Build(model_);
  const ModelControl* control = model_.Find(key);
  if (control == nullptr || (control->kind != ControlKind::Slider && control->kind != ControlKind::Toggle)) {
    why = "no slider or toggle '" + key + "' on the screen";
    return false;
  }
  PressResult result;
  if (control->kind == ControlKind::Slider) {
    result = DragModelSlider(*control, value);
  } else if ((control->value != 0.0f) == (value >= 0.5f)) {
    return true;
  } else {
    result = PressModelControl(*control);
  }
  if (!result.ok) why = "'" + control->name + "' " + result.why;
  return result.ok;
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
  if (backFrames_ > 0 && --backFrames_ == 0) TouchInput::SetKey(KeyCode::Escape, false);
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
  if (!model_.inMission) {
    world_.clear();
    worldAge_ = 0;
    return;
  }
  // Sections and their cover switch on as a mission starts: look again now and then.
  if (!world_.empty() && ++worldAge_ < kWorldRecheckTicks) return;
  worldAge_ = 0;
  std::string world = serve::EncodeWorldMessage();
  if (world == world_) return;
  world_ = std::move(world);
  Broadcast(world_);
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

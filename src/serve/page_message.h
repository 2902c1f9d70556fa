#pragma once
// PageMessage: one message from the page, read from its JSON text (the protocol in
// docs/protocol.md). Reading checks everything a hostile page could get wrong: size, nesting,
// the type, every field's kind and range. A message that fails gets a reason naming the field
// and changes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace fieldops::serve {

/// The protocol's version; the page says which one it speaks in its hello.
inline constexpr int kProtocolVersion = 1;

namespace page {

/// The page's viewport in CSS pixels, whether it is a touch device, and its pixel ratio.
struct Hello {
  int version = 0;
  int width = 0;
  int height = 0;
  bool touch = false;
};
struct Resize {
  int width = 0;
  int height = 0;
};
/// Press the control with this key, as a tap on it would.
struct Press {
  std::string key;
};
/// A tap at a point: whatever catches a press there gets it.
struct PressAt {
  float x = 0.0f;
  float y = 0.0f;
};
enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };
/// One finger or the mouse: down, moves and up at points, told apart by id.
struct Pointer {
  PointerPhase phase = PointerPhase::Down;
  int id = 0;
  float x = 0.0f;
  float y = 0.0f;
};
enum class HeldKey : std::uint8_t { Fire, Zoom, Reload, Grenade };
/// A key or button held down or let go (fire, zoom, reload, grenade).
struct Hold {
  HeldKey key = HeldKey::Fire;
  bool down = false;
};
/// The walking keys' direction, each -1..1 (right and forward positive); 0,0 stands.
struct Move {
  float x = 0.0f;
  float y = 0.0f;
};
/// Mouse-look movement in CSS pixels since the last one (right and down positive).
struct Look {
  float dx = 0.0f;
  float dy = 0.0f;
};
/// A slider's value or a toggle's state.
struct SetValue {
  std::string key;
  float value = 0.0f;
};
struct Back {};
struct Background {};
struct Foreground {};
/// Watch mode: the bot plays; `speed` times real time (1..8).
struct Watch {
  bool on = false;
  float speed = 1.0f;
};

}  // namespace page

using PageMessage = std::variant<page::Hello, page::Resize, page::Press, page::PressAt, page::Pointer, page::Hold,
                                 page::Move, page::Look, page::SetValue, page::Back, page::Background,
                                 page::Foreground, page::Watch>;

struct PageMessageResult {
  std::optional<PageMessage> message;
  /// Why the text is not a message; empty when it is.
  std::string error;
  /// The message's "type" when one could be read (for the error reply).
  std::string type;
};

/// Reads one message. Never throws.
PageMessageResult ReadPageMessage(std::string_view text);

/// The largest pointer id a page may use.
inline constexpr int kMaxPagePointer = 599;

/// The largest screen side a page may report, in CSS pixels.
inline constexpr int kMaxScreenSide = 16384;

}  // namespace fieldops::serve

/*
 * Turns one JSON text into a typed message or a reason for refusing it. The text passes a nesting
 * scan, then the parser, then the lookup of its type, and the branch for that type reads its
 * fields through Fields. Fields keeps the first error while reading goes on with harmless
 * defaults, and Done decides at the end whether the message or the error is handed back. No branch
 * returns a partly valid message.
 */
#include "serve/page_message.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace fieldops::serve {

namespace {

using nlohmann::json;

/// Messages are flat objects with at most one level of nesting; anything deeper is refused
/// before the parser builds it.
constexpr int kMaxDepth = 4;
// The text of the length error in String repeats this number, so the two have to change together.
constexpr std::size_t kMaxKeyLength = 512;
constexpr float kMaxCoordinate = 1.0e6f;

// Counts open brackets in one pass without building anything. Brackets inside strings are skipped,
// so a key such as "[[[[[[" is not taken for nesting. Four open levels pass and the fifth returns
// true.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string and an escaped backslash does not escape the quote behind it.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return true;
    } else if (c == '}' || c == ']') {
      // A stray closing bracket can take the count below zero, but the parser rejects the text at
      // that bracket, so nothing nested behind it gets built.
      --depth;
    }
  }
  return false;
}

// Reads typed fields from one object, which it only refers to, so the document has to outlive it.
// A failed read records its reason and returns a default, which lets a branch read its fields in a
// row without testing each one.
struct Fields {
  const json& object;
  std::string error;

  // A field that is present with the value null is still returned, so it fails the reader's kind
  // check even where the field is optional.
  const json* Get(const char* name, bool required) {
    const auto it = object.find(name);
    if (it == object.end()) {
      if (required && error.empty()) error = std::string("'") + name + "' is missing";
      return nullptr;
    }
    return &*it;
  }

  std::string String(const char* name) {
    const json* value = Get(name, true);
    if (value == nullptr) return {};
    if (!value->is_string()) return Fail(name, "must be a string"), std::string();
    const auto& text = value->get_ref<const std::string&>();
    // The size is counted in bytes of UTF-8, so non-ASCII text reaches the limit with fewer
    // characters.
    if (text.empty() || text.size() > kMaxKeyLength) return Fail(name, "must be 1 to 512 characters"), std::string();
    return text;
  }

  float Number(const char* name, float low, float high, bool required = true, float fallback = 0.0f) {
    const json* value = Get(name, required);
    if (value == nullptr) return fallback;
    if (!value->is_number()) return Fail(name, "must be a number"), 0.0f;
    const double number = value->get<double>();
    // Compared as a double before narrowing, so a huge value is refused here and never reaches the
    // float cast. Both bounds are allowed.
    if (!std::isfinite(number) || number < low || number > high) {
      return Fail(name, "is out of range"), 0.0f;
    }
    return static_cast<float>(number);
  }

  int Integer(const char* name, int low, int high, bool required = true) {
    const json* value = Get(name, required);
    if (value == nullptr) return 0;
    // Goes by how the number is written: 800 passes, 800.0 is a floating-point value and is
    // refused.
    if (!value->is_number_integer()) return Fail(name, "must be a whole number"), 0;
    // A value above the int64 range turns negative here, and the callers' low bounds of 0 or 1
    // then refuse it. A negative low bound would need a separate check.
    const auto number = value->get<std::int64_t>();
    if (number < low || number > high) return Fail(name, "is out of range"), 0;
    return static_cast<int>(number);
  }

  bool Boolean(const char* name, bool required = true) {
    const json* value = Get(name, required);
    if (value == nullptr) return false;
    if (!value->is_boolean()) return Fail(name, "must be true or false"), false;
    return value->get<bool>();
  }

  void Fail(const char* name, const char* why) {
    // The first failure wins, so the reason names the earliest bad field in reading order.
    if (error.empty()) error = std::string("'") + name + "' " + why;
  }
};

// Fills in the type on failure as well, so the error reply can name it, and leaves the message
// empty unless no field failed.
template <typename T>
PageMessageResult Done(Fields& fields, T message, std::string type) {
  PageMessageResult result;
  result.type = std::move(type);
  if (!fields.error.empty()) {
    result.error = fields.error;
    return result;
  }
  result.message = std::move(message);
  return result;
}

}  // namespace

PageMessageResult ReadPageMessage(std::string_view text) {
  PageMessageResult result;
  if (TooDeep(text)) {
    result.error = "the message is nested too deeply";
    return result;
  }
  // The last argument turns exceptions off: bad text gives a discarded value, which the next test
  // catches.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    result.error = "the message is not JSON";
    return result;
  }
  if (!document.is_object()) {
    result.error = "the message must be a JSON object";
    return result;
  }
  const auto typeIt = document.find("type");
  if (typeIt == document.end() || !typeIt->is_string()) {
    result.error = "the message has no \"type\"";
    return result;
  }
  const std::string type = typeIt->get<std::string>();
  Fields fields{document, {}};
  const float side = static_cast<float>(kMaxScreenSide);

  if (type == "hello") {
    page::Hello hello;
    hello.version = fields.Integer("version", 0, 1000000);
    hello.width = fields.Integer("width", 1, kMaxScreenSide);
    hello.height = fields.Integer("height", 1, kMaxScreenSide);
    hello.touch = fields.Boolean("touch", false);
    // Assigned directly and not through Fail, hence the test for an earlier error. A wrong version
    // is reported only when the other fields are in order.
    if (fields.error.empty() && hello.version != kProtocolVersion) {
      fields.error = "this server speaks protocol version " + std::to_string(kProtocolVersion);
    }
    return Done(fields, hello, type);
  }
  if (type == "resize") {
    page::Resize resize;
    resize.width = fields.Integer("width", 1, kMaxScreenSide);
    resize.height = fields.Integer("height", 1, kMaxScreenSide);
    return Done(fields, resize, type);
  }
  if (type == "press") return Done(fields, page::Press{fields.String("key")}, type);
  if (type == "press_at") {
    page::PressAt press;
    press.x = fields.Number("x", -side, side);
    press.y = fields.Number("y", -side, side);
    return Done(fields, press, type);
  }
  if (type == "pointer") {
    page::Pointer pointer;
    // A missing or badly typed phase gives an empty string and falls to the last branch, whose
    // Fail then leaves the earlier, more exact reason in place.
    const std::string phase = fields.String("phase");
    if (phase == "down") {
      pointer.phase = page::PointerPhase::Down;
    } else if (phase == "move") {
      pointer.phase = page::PointerPhase::Move;
    } else if (phase == "up") {
      pointer.phase = page::PointerPhase::Up;
    } else if (phase == "cancel") {
      pointer.phase = page::PointerPhase::Cancel;
    } else {
      fields.Fail("phase", "must be down, move, up or cancel");
    }
    // The page's fingers are 0..599; the engine's own taps and the player's driver use others.
    pointer.id = fields.Integer("id", 0, kMaxPagePointer);
    // Negative points are accepted down to -16384, so a point may lie outside the screen that the
    // page reported.
    pointer.x = fields.Number("x", -side, side);
    pointer.y = fields.Number("y", -side, side);
    return Done(fields, pointer, type);
  }
  if (type == "hold") {
    page::Hold hold;
    const std::string key = fields.String("key");
    if (key == "fire") {
      hold.key = page::HeldKey::Fire;
    } else if (key == "zoom") {
      hold.key = page::HeldKey::Zoom;
    } else if (key == "reload") {
      hold.key = page::HeldKey::Reload;
    } else if (key == "grenade") {
      hold.key = page::HeldKey::Grenade;
    } else {
      fields.Fail("key", "must be fire, zoom, reload or grenade");
    }
    hold.down = fields.Boolean("down");
    return Done(fields, hold, type);
  }
  if (type == "move") {
    page::Move move;
    move.x = fields.Number("x", -1.0f, 1.0f);
    move.y = fields.Number("y", -1.0f, 1.0f);
    return Done(fields, move, type);
  }
  if (type == "look") {
    page::Look look;
    look.dx = fields.Number("dx", -kMaxCoordinate, kMaxCoordinate);
    look.dy = fields.Number("dy", -kMaxCoordinate, kMaxCoordinate);
    return Done(fields, look, type);
  }
  if (type == "set") {
    page::SetValue set;
    // Only the form is checked here; whether a control with this key exists is left to the
    // receiver.
    set.key = fields.String("key");
    set.value = fields.Number("value", -kMaxCoordinate, kMaxCoordinate);
    return Done(fields, set, type);
  }
  if (type == "back") return Done(fields, page::Back{}, type);
  if (type == "background") return Done(fields, page::Background{}, type);
  if (type == "foreground") return Done(fields, page::Foreground{}, type);
  if (type == "watch") {
    page::Watch watch;
    watch.on = fields.Boolean("on");
    // A missing speed means 1, while one outside the range, such as 0.5, refuses the whole message
    // instead of being clamped.
    watch.speed = fields.Number("speed", 1.0f, 8.0f, false, 1.0f);
    return Done(fields, watch, type);
  }
  // An unknown type is echoed with at most 64 bytes, so a long one does not swell the error reply.
  result.type = type.size() <= 64 ? type : type.substr(0, 64);
  result.error = "unknown message type";
  return result;
}

}  // namespace fieldops::serve

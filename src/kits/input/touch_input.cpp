/*
 * Keeps one shared input state that feeders write and game code reads. Switches and pointer
 * movement are stamped with the frame after the feed, and the readers compare those stamps with
 * the current frame, so no per-frame clearing step exists. Feeding restamps the same fields, so a
 * frame's readers should run before the feeds for the next one. Sticks and plain axes carry no
 * stamp and read back as soon as they are set.
 */
#include "kits/input/touch_input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/time.h"

namespace fieldops {

namespace {

constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";

std::int64_t Frame() { return Time::frameCount(); }

// NaN is tested first because std::clamp would pass it through: its comparisons with NaN are both
// false.
float ClampStick(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// A switch that is held or not, with the frames of its last changes.
struct Switch {
  bool held = false;
  std::int64_t downFrame = -1;  // the frame in which it reads as going down
  std::int64_t upFrame = -1;    // the frame in which it reads as coming up
  // Negative means no release is planned. Nothing clears `held` when this frame arrives, so Held
  // and Up have to check both fields.
  std::int64_t releaseAt = -1;  // a tap releases itself from this frame on
};
struct NamedSwitch {
  std::string name;
  Switch state;
};
struct NamedAxis {
  std::string name;
  float value = 0.0f;
};

struct State {
  Switch keys[static_cast<int>(KeyCode::Count)];
  Switch pointer[TouchInput::kPointerButtons];
  std::vector<NamedSwitch> buttons;
  std::vector<NamedAxis> axes;
  Vector2 lookStick;
  Vector2 moveStick;
  Vector2 pointerDelta;
  std::int64_t pointerDeltaFrame = -1;
};

State& state() {
  static State s;
  return s;
}

// Guards the array access in the key functions. Count is the array's size and not a key, so it is
// rejected too.
int KeyIndex(KeyCode key) {
  const int i = static_cast<int>(key);
  if (i < 0 || i >= static_cast<int>(KeyCode::Count)) {
    throw std::out_of_range("TouchInput: unknown key code " + std::to_string(i));
  }
  return i;
}

// A press fed in this frame is not held yet: `held` is already true, but downFrame is still one
// ahead.
bool Held(const Switch& s) {
  const std::int64_t f = Frame();
  if (!s.held || f < s.downFrame) return false;
  return s.releaseAt < 0 || f < s.releaseAt;
}
bool Down(const Switch& s) { return s.downFrame == Frame(); }
// A release comes from Set, which stamps upFrame, or from a tap running out, which leaves upFrame
// alone and shows only through releaseAt.
bool Up(const Switch& s) {
  const std::int64_t f = Frame();
  return s.upFrame == f || (s.held && s.releaseAt == f);
}

void Set(Switch& s, bool held) {
  const std::int64_t next = Frame() + 1;
  // A press still waiting for its frame counts as held. Without this, a second Set(true) would be
  // taken for a new press, and a release before that frame would leave no upFrame.
  const bool wasHeld = Held(s) || (s.held && s.downFrame == next);
  if (held && !wasHeld) {
    s.held = true;
    s.downFrame = next;
    s.releaseAt = -1;
  } else if (held) {
    s.releaseAt = -1;  // a tap turned into a hold
  } else if (wasHeld) {
    s.held = false;
    s.upFrame = next;
    s.releaseAt = -1;
  } else {
    // Drops the flag a finished tap leaves behind; no upFrame is stamped, as the switch was not
    // held.
    s.held = false;
  }
}

// Tapped in frame 10, a released switch gets downFrame 11 and releaseAt 12: it is held in 11 and
// comes up in 12. One held since frame 5 keeps downFrame 5 and gets releaseAt 11, so it comes up
// in 11 with no second press.
void Tap(Switch& s) {
  const std::int64_t next = Frame() + 1;
  Set(s, true);
  // A fresh press is down for one frame; one that was already held comes up in the next frame.
  s.releaseAt = s.downFrame == next ? next + 1 : next;
}

// Does not add the name, so reading a button that was never fed gives false and leaves the list
// alone.
const Switch* FindButton(std::string_view name) {
  for (const NamedSwitch& b : state().buttons) {
    if (b.name == name) return &b.state;
  }
  return nullptr;
}

// The reference points into the vector, so use it before another name is added: growth can move
// the elements.
Switch& ButtonFor(std::string_view name) {
  for (NamedSwitch& b : state().buttons) {
    if (b.name == name) return b.state;
  }
  state().buttons.push_back(NamedSwitch{std::string(name), {}});
  return state().buttons.back().state;
}

}  // namespace

bool TouchInput::GetKey(KeyCode key) { return Held(state().keys[KeyIndex(key)]); }
bool TouchInput::GetKeyDown(KeyCode key) { return Down(state().keys[KeyIndex(key)]); }
void TouchInput::SetKey(KeyCode key, bool held) { Set(state().keys[KeyIndex(key)], held); }

bool TouchInput::GetMouseButton(int button) {
  return button >= 0 && button < kPointerButtons && Held(state().pointer[button]);
}
bool TouchInput::GetMouseButtonDown(int button) {
  return button >= 0 && button < kPointerButtons && Down(state().pointer[button]);
}
bool TouchInput::GetMouseButtonUp(int button) {
  return button >= 0 && button < kPointerButtons && Up(state().pointer[button]);
}

void TouchInput::SetMouseButton(int button, bool held) {
  if (button < 0 || button >= kPointerButtons) {
    throw std::out_of_range("TouchInput: no pointer button " + std::to_string(button));
  }
  Set(state().pointer[button], held);
}

void TouchInput::TapMouseButton(int button) {
  if (button < 0 || button >= kPointerButtons) {
    throw std::out_of_range("TouchInput: no pointer button " + std::to_string(button));
  }
  Tap(state().pointer[button]);
}

// The movement counts only in the frame it is stamped with; in other frames the old delta is still
// stored but reads as 0.
float TouchInput::GetAxis(std::string_view axisName) {
  const bool thisFrame = state().pointerDeltaFrame == Frame();
  if (axisName == kMouseX) return thisFrame ? state().pointerDelta.x : 0.0f;
  if (axisName == kMouseY) return thisFrame ? state().pointerDelta.y : 0.0f;
  for (const NamedAxis& a : state().axes) {
    if (a.name == axisName) return a.value;
  }
  return 0.0f;
}

void TouchInput::MovePointer(float deltaX, float deltaY) {
  const std::int64_t next = Frame() + 1;
  // The first call for a frame drops the previous movement and later ones add to it: 3 and then 2
  // fed in frame 10 read as 5 in frame 11.
  if (state().pointerDeltaFrame != next) {
    state().pointerDelta = Vector2{0.0f, 0.0f};
    state().pointerDeltaFrame = next;
  }
  state().pointerDelta.x += deltaX;
  state().pointerDelta.y += deltaY;
}

void TouchInput::SetAxis(std::string_view axisName, float value) {
  if (axisName == kMouseX || axisName == kMouseY) {
    throw std::invalid_argument("TouchInput: \"" + std::string(axisName) +
                                "\" is the pointer's movement; feed it with MovePointer");
  }
  for (NamedAxis& a : state().axes) {
    if (a.name == axisName) {
      a.value = value;
      return;
    }
  }
  state().axes.push_back(NamedAxis{std::string(axisName), value});
}

Vector2 TouchInput::lookStick() { return state().lookStick; }
void TouchInput::SetLookStick(Vector2 value) {
  state().lookStick = Vector2{ClampStick(value.x), ClampStick(value.y)};
}

Vector2 TouchInput::moveStick() { return state().moveStick; }
void TouchInput::SetMoveStick(Vector2 value) {
  state().moveStick = Vector2{ClampStick(value.x), ClampStick(value.y)};
}

bool TouchInput::GetButton(std::string_view buttonName) {
  const Switch* s = FindButton(buttonName);
  return s != nullptr && Held(*s);
}
bool TouchInput::GetButtonDown(std::string_view buttonName) {
  const Switch* s = FindButton(buttonName);
  return s != nullptr && Down(*s);
}
bool TouchInput::GetButtonUp(std::string_view buttonName) {
  const Switch* s = FindButton(buttonName);
  return s != nullptr && Up(*s);
}
void TouchInput::SetButton(std::string_view buttonName, bool held) {
  Set(ButtonFor(buttonName), held);
}
void TouchInput::TapButton(std::string_view buttonName) { Tap(ButtonFor(buttonName)); }

// Button and axis names are forgotten as well, so the next feed of each adds it again.
void TouchInput::Reset() {
  state() = State{};
}

}  // namespace fieldops

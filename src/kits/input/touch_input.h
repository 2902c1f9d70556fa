#pragma once
// TouchInput: the device's input as the game reads it — the back key, pointer buttons, the look
// axes "Mouse X" and "Mouse Y", the on-screen look and move sticks and named on-screen touch
// buttons.
//
// There is no device: the on-screen controls (kits/input/touch_button.h, touch_stick.h,
// touch_look_area.h), pressed through the engine's pointer router, write the state between
// frames and the game reads it during them; unit tests of single components may write it
// directly. Held states (a key, a button, the
// stick) last until the feeder changes them. Per-frame states need no clearing: a press counts
// as "down" only in the frame after it was fed, and a pointer movement moves the look axes for
// that one frame, because each is stamped with the frame it belongs to (Time::frameCount).
//
//   TouchInput::SetKey(KeyCode::Escape, true);   // held until released
//   TouchInput::TapMouseButton(0);               // down in the next frame, up in the one after
//   TouchInput::MovePointer(3.0f, 0.0f);         // "Mouse X" reads 3 in the next frame only
//
// Main thread only. Reads never allocate; feeding a button name for the first time does.

#include <cstdint>
#include <string_view>

#include "engine/math/math.h"

namespace fieldops {

enum class KeyCode : std::uint8_t {
  Escape,  // the Android back key
  Return,
  Space,
  Count,
};

class TouchInput {
 public:
  TouchInput() = delete;

  // --- Reading (game code) ---

  /// Whether the key is held down in this frame.
  static bool GetKey(KeyCode key);
  /// Whether the key went down in this frame.
  static bool GetKeyDown(KeyCode key);
  /// Whether pointer button `button` (0 the primary touch) is held / went down / came up.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// "Mouse X" / "Mouse Y": the pointer's movement in this frame; other names: the value set
  /// with SetAxis, 0 for a name never set.
  static float GetAxis(std::string_view axisName);
  /// The on-screen look stick and move stick, each component in -1..1 (x right, y up/forward).
  static Vector2 lookStick();
  static Vector2 moveStick();
  /// Named on-screen touch buttons ("Grenade"): held / went down / came up in this frame.
  static bool GetButton(std::string_view buttonName);
  static bool GetButtonDown(std::string_view buttonName);
  static bool GetButtonUp(std::string_view buttonName);

  // --- Feeding (tests, terminal front end, bot); takes effect from the next frame ---

  static void SetKey(KeyCode key, bool held);
  static void SetMouseButton(int button, bool held);
  /// Down in the next frame and released in the frame after.
  static void TapMouseButton(int button);
  /// Pointer movement for the next frame; several calls before one frame add up.
  static void MovePointer(float deltaX, float deltaY);
  /// A held axis value (not "Mouse X" / "Mouse Y", which are movements: use MovePointer).
  static void SetAxis(std::string_view axisName, float value);
  /// Components are clamped to -1..1; values that are not numbers count as 0.
  static void SetLookStick(Vector2 value);
  static void SetMoveStick(Vector2 value);
  static void SetButton(std::string_view buttonName, bool held);
  static void TapButton(std::string_view buttonName);

  /// Everything released and zeroed; for tests and for a fresh game.
  static void Reset();

  /// Number of pointer buttons tracked (0 .. kPointerButtons - 1).
  static constexpr int kPointerButtons = 3;

};

}  // namespace fieldops

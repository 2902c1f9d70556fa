/*
 * Drives on-screen controls by name, turning calls into pointer events on the engine's current
 * router. The name table gives each name its own pointer id, while the router is asked whether
 * that finger is down, so no held state is kept here. PushStick and Swipe start their finger
 * through Hold, and ReleaseAll walks the table to lift those still down.
 */
#include "kits/input/touch_controls.h"

#include <string>
#include <vector>

#include "engine/objects/game_object.h"
#include "kits/input/touch_stick.h"

namespace fieldops::TouchControls {

namespace {

// Ids above any a front end's own fingers would use.
constexpr int kFirstPointerId = 1000;

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

PointerRouter::Result NotShown() {
  PointerRouter::Result r;
  r.outcome = PointerRouter::Outcome::NotShown;
  return r;
}

}  // namespace

// The id is kFirstPointerId plus the name's place in the table: the first name gets 1000, the
// second 1001. Names are only appended, since removing or reordering them would change the ids of
// fingers already down.
int PointerIdFor(std::string_view controlName) {
  std::vector<std::string>& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == controlName) return kFirstPointerId + static_cast<int>(i);
  }
  names.emplace_back(controlName);
  return kFirstPointerId + static_cast<int>(names.size() - 1);
}

PointerRouter::Result Hold(std::string_view controlName) {
  PointerRouter& router = PointerRouter::current();
  const int id = PointerIdFor(controlName);
  if (router.IsDown(id)) {
    PointerRouter::Result r;
    r.outcome = PointerRouter::Outcome::Pressed;
    r.control = router.HeldControl(id);
    return r;
  }
  Component* control = PointerRouter::FindControl(controlName);
  if (control == nullptr) return NotShown();
  return router.HoldControl(*control, id);
}

PointerRouter::Result Release(std::string_view controlName) {
  PointerRouter& router = PointerRouter::current();
  const int id = PointerIdFor(controlName);
  // Looked up before PointerUp, because the finger lifts at the centre of the control it holds.
  Component* held = router.HeldControl(id);
  const Vector2 at = held != nullptr ? PointerRouter::CentreOf(*held) : Vector2{};
  return router.PointerUp(id, at);
}

bool IsHeld(std::string_view controlName) { return PointerRouter::current().IsDown(PointerIdFor(controlName)); }

PointerRouter::Result Tap(std::string_view controlName) {
  Component* control = PointerRouter::FindControl(controlName);
  if (control == nullptr) return NotShown();
  return PointerRouter::current().PressControl(*control);
}

PointerRouter::Result PushStick(std::string_view stickName, Vector2 value) {
  PointerRouter& router = PointerRouter::current();
  const int id = PointerIdFor(stickName);
  // Only the first push puts the finger down; later ones move the same finger, so the stick sees a
  // single press.
  if (!router.IsDown(id)) {
    PointerRouter::Result down = Hold(stickName);
    if (!down.pressed()) return down;
  }
  const auto* stick = dynamic_cast<const TouchStick*>(router.HeldControl(id));
  if (stick == nullptr) return NotShown();
  return router.PointerMove(id, stick->ScreenPointFor(value));
}

// A finger already down is lifted first, because Hold returns early for one and the swipe would
// start without a fresh press. The result returned is the drag's, not the lift's.
PointerRouter::Result Swipe(std::string_view areaName, Vector2 screenPixels) {
  PointerRouter& router = PointerRouter::current();
  const int id = PointerIdFor(areaName);
  if (router.IsDown(id)) router.PointerUp(id, PointerRouter::CentreOf(*router.HeldControl(id)));
  PointerRouter::Result down = Hold(areaName);
  if (!down.pressed()) return down;
  PointerRouter::Result moved = router.DragPointer(id, screenPixels);
  Component* held = router.HeldControl(id);
  if (held != nullptr) router.PointerUp(id, PointerRouter::CentreOf(*held));
  return moved;
}

void ReleaseAll() {
  PointerRouter& router = PointerRouter::current();
  const std::size_t n = Names().size();
  for (std::size_t i = 0; i < n; ++i) {
    const int id = kFirstPointerId + static_cast<int>(i);
    if (router.IsDown(id)) {
      Component* held = router.HeldControl(id);
      router.PointerUp(id, held != nullptr ? PointerRouter::CentreOf(*held) : Vector2{});
    }
  }
}

}  // namespace fieldops::TouchControls

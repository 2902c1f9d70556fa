#pragma once
// TouchControls: a finger per on-screen control, for the drivers that play the game (the
// player's driver, the bot, a front end). Every call goes through the engine's pointer router at
// the control's place on the screen, so a control under a panel is refused with the cover's
// name, exactly as a thumb would be stopped by it. Each control named here gets a pointer id of
// its own, so several can be held at once (walk, look and fire together).
//
//   TouchControls::Hold("Fire");                  // finger down on the fire button
//   TouchControls::PushStick("MoveStick", {0, 1});  // walk forward until released
//   TouchControls::Swipe("LookArea", area.SwipeFor({30, 0}));
//   TouchControls::Release("Fire");
//   TouchControls::ReleaseAll();                  // a mission ends: every finger off
//
// Controls are found by object name with PointerRouter::FindControl (the uncovered one first).

#include <string_view>

#include "engine/math/math.h"
#include "engine/widgets/pointer_router.h"

namespace fieldops::TouchControls {

/// The pointer id this control name is held with (stable for the run).
int PointerIdFor(std::string_view controlName);

/// A finger down on the control (kept there until Release); again while held: nothing new.
PointerRouter::Result Hold(std::string_view controlName);
/// The control's finger lifts; NotHeld when it was not down.
PointerRouter::Result Release(std::string_view controlName);
bool IsHeld(std::string_view controlName);
/// Down and up at once: a tap (a button clicked, a touch button down for one frame).
PointerRouter::Result Tap(std::string_view controlName);
/// Pushes a TouchStick to `value` (x right, y forward, -1..1), putting its finger down first
/// when it is not; {0, 0} keeps the finger on in the middle, Release lets it spring back.
PointerRouter::Result PushStick(std::string_view stickName, Vector2 value);
/// One swipe of `screenPixels` (x right, y down, as on the screen) on a look area: down at its
/// centre, moved, lifted. The look input reaches the game in the next frame.
PointerRouter::Result Swipe(std::string_view areaName, Vector2 screenPixels);
/// Lifts every finger these calls put down.
void ReleaseAll();

}  // namespace fieldops::TouchControls

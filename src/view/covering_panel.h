#pragma once
// What a refused press names: the panel that lies over the control, not the widget of the panel
// that happens to be topmost at the control's centre ("covered by DayTile" tells a player
// nothing), and the control of that panel that puts it away.

#include <string>

namespace fieldops {

class Component;
class GameObject;

/// The panel `cover` belongs to: the highest object at or above it that does not also hold
/// `covered` (a separate canvas's root, or the panel inside the screen both share).
const GameObject& CoveringPanel(const GameObject& cover, const GameObject& covered);

/// The control of `panel` that closes it: a showing button or toggle that takes input, named as
/// such controls are named (Close..., Disable..., Resume..., Back..., ...No). Null when none is.
const Component* PanelCloser(const GameObject& panel);

/// "the DailyRewards panel (CloseWindow closes it)", or "the SettingsPanel panel" when nothing
/// closes it.
std::string DescribeCover(const GameObject& cover, const GameObject& covered);

}  // namespace fieldops

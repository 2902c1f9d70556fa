#pragma once
// The in-mission loadout, as far as the mission screen's widget bundle needs to know it: a
// reference. The loadout itself (`WeaponSelection`, the weapon buttons, the inventory and the
// picked-up guns) lives in mission/weapon_selection.h; code that calls into it includes that
// header. Keeping the bundle on a declaration lets the mission manager, its clock and its end
// screens build and run without the loadout, which is then simply an empty reference.

namespace fieldops {

class WeaponSelection;

}  // namespace fieldops

#pragma once
// The static world of the scene on screen, for the page to build its 3-D view from once per
// scene: the section on show, the ground (the navigation mesh's triangles), the solid boxes
// (walls and cover, from the colliders that stand still, each with what it looks like: building,
// wall or cover) and the sky. The protocol's `world` message.

#include <string>

namespace fieldops::serve {

/// The `world` message for the live scene; its `boxes` and `ground` are empty outside a mission.
/// Coordinates are the engine's (metres, y up), rounded to centimetres.
std::string EncodeWorldMessage();

}  // namespace fieldops::serve

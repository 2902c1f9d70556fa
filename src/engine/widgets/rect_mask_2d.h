#pragma once
// RectMask2D: clips the widgets under its object to its rectangle, as a scrolled list's viewport
// does: what lies outside is not drawn and takes no press (engine/widgets/pointer_router.h), and
// VisibleRectOf gives the part of a widget that shows.

#include "engine/objects/component.h"

namespace fieldops {

class RectMask2D final : public Component {
 public:
  RectMask2D() = default;
};

}  // namespace fieldops

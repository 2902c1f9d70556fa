#pragma once
// Canvas: the root of a screen layer. Switching its component off (SetEnabled(false)) hides every
// widget under it while the objects stay active, the way calendar and end-screen layers are shown
// and hidden.
//
// Draw order, which decides what a press reaches (engine/widgets/pointer_router.h): canvases that are
// not inside another canvas (root canvases) are stacked by sortingOrder, higher above lower, and
// between equal orders the one enabled later lies above. Inside a canvas, widgets draw depth
// first in child order, so a later sibling (and everything under it) lies above an earlier one
// and a child above its parent. A canvas nested in another draws in its place in that order; its
// own sortingOrder does not lift it out.
//
// A root canvas covers the whole screen (Engine::SetScreenSize); its RectTransform's own values
// are not used. The CanvasScaler on the same object (engine/widgets/canvas_scaler.h) says how many
// screen pixels one layout unit is.

#include <span>

#include "engine/objects/component.h"

namespace fieldops {

class Canvas final : public Component {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) {
    sortingOrder_ = order;
    detail::LayoutChanged();
  }

  /// Not inside another canvas (an enabled one or not).
  bool isRootCanvas() const;

  /// Every enabled canvas on an active object, in the order they were enabled; for the router
  /// and front ends. Valid until canvases are enabled or disabled.
  static std::span<Canvas* const> EnabledCanvases();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
};

}  // namespace fieldops

#pragma once
// Canvas: the root of a screen layer. Switching its component off (SetEnabled(false)) hides every
// widget under it while the objects stay active, the way calendar and end-screen layers are shown
// and hidden.

#include "engine/component.h"

namespace fieldops {

class Canvas final : public Component {
 public:
  Canvas() = default;

  /// Draw order among canvases; kept for authored content, not used by the headless engine.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  int sortingOrder_ = 0;
};

}  // namespace fieldops

#pragma once
// ScrollRect: a viewport whose content a finger drags along one axis (a row of level buttons
// wider than the screen). The content's anchored position follows the pointer pixel for pixel;
// it stops where the content's near end would pass the viewport's middle, so a row dragged too
// far still shows. A pointer that dragged the content is a swipe, not a tap: the router gives no
// click to the button it went down on (engine/widgets/pointer_router.h).

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/widgets/pointer_events.h"

namespace fieldops {

class RectTransform;

class ScrollRect final : public Component, public PointerDragHandler {
 public:
  /// What moves: a child of the viewport (the object this component is on).
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;

  void OnDrag(const PointerEventData& data) override;

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other) = default;
};

}  // namespace fieldops

#pragma once
// GarageRotationScript: turns the weapon model it sits on about the vertical axis. The model
// turns on its own until the player has touched the screen; from then on it follows horizontal
// drags while one is in progress and turns on its own in between.

#include "engine/objects/component.h"
#include "engine/widgets/event_trigger.h"
#include "engine/objects/object.h"

namespace fieldops {

class GarageRotationScript final : public Component {
 public:
  /// Automatic turn, degrees per second.
  float rotationSpeed = 10.0f;
  /// Turn per unit of horizontal (vertical) drag, scaled by the frame time.
  float xSpeed = 5.0f;
  float ySpeed = 5.0f;
  /// Current angle about the vertical axis, degrees.
  float x = 0.0f;
  /// Accumulated vertical drag; kept, not applied to the model.
  float y = 0.0f;
  /// A drag is in progress.
  bool isDrag = false;
  /// Receives the drag handlers when HandleDragEvent() is called.
  Ref<EventTrigger> eventTrigger;
  /// Set by the first press on the screen, never cleared.
  bool screenTapped = false;

  /// Adds the drag and end-of-drag entries to `eventTrigger`, in that order.
  void HandleDragEvent();
  void OnPointerDrag(const PointerEventData& eventData);
  void OnEndDrag(const PointerEventData& eventData);

  GarageRotationScript() = default;
  GarageRotationScript(const GarageRotationScript& other) = default;

 protected:
  void Update() override;
};

}  // namespace fieldops

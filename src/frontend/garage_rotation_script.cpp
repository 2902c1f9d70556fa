/*
 * Adds to an angle on each update and writes it to the transform as an absolute rotation. The drag
 * handlers only switch a flag, which Update reads to choose between following the pointer and
 * turning steadily. HandleDragEvent has to be called to attach them to the trigger.
 */
#include "frontend/garage_rotation_script.h"

#include "engine/math/math.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/input/touch_input.h"

namespace fieldops {

void GarageRotationScript::Update() {
  const float t = Time::deltaTime();
  if (TouchInput::GetMouseButtonDown(0)) screenTapped = true;
  if (screenTapped && isDrag) {
    x -= TouchInput::GetAxis("Mouse X") * xSpeed * t;
    y -= TouchInput::GetAxis("Mouse Y") * ySpeed * t;
  } else {
    // At 10 degrees per second, a frame of 0.02 s adds 0.2 degrees.
    x += rotationSpeed * t;
  }
  transform().SetRotation(Quaternion::Euler(0.0f, x, 0.0f));
}

void GarageRotationScript::HandleDragEvent() {
  EventTrigger* trigger = eventTrigger.get();
  if (trigger == nullptr) return;
  trigger->AddEntry(EventTriggerType::Drag).callback.AddListener(this, &GarageRotationScript::OnPointerDrag);
  trigger->AddEntry(EventTriggerType::EndDrag).callback.AddListener(this, &GarageRotationScript::OnEndDrag);
}

void GarageRotationScript::OnPointerDrag(const PointerEventData& eventData) {
  (void)eventData;
  isDrag = true;
}

void GarageRotationScript::OnEndDrag(const PointerEventData& eventData) {
  (void)eventData;
  isDrag = false;
}

}  // namespace fieldops

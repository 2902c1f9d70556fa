/*
 * Turns an item by its rate times the frame's time, so 90 degrees per second stays the same at any
 * frame rate.
 */
#include "kits/shooter/item_spin.h"

#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"

namespace fieldops {

void ItemSpin::CopySettingsFrom(const ItemSpin& other) {
  rotationAmounts = other.rotationAmounts;
  useWorldSpace = other.useWorldSpace;
  // The on/off state travels too, so a copy starts or stops spinning with its template.
  SetEnabled(other.enabled());
}

void ItemSpin::Update() {
  const float dt = Time::deltaTime();
  if (dt == 0.0f) return;
  transform().Rotate(rotationAmounts * dt, useWorldSpace);
}

}  // namespace fieldops

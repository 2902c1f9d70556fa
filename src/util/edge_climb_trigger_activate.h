#pragma once
// EdgeClimbTriggerActivate: arms a climbing trigger the first time anything walks into this
// object's trigger volume, so the climb cannot start before the approach has been made. Nothing
// disarms it again.

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class EdgeClimbTriggerActivate : public Component {
 public:
  Ref<BoxCollider> triggerToActivate;

 protected:
  void OnTriggerEnter(Collider& other) override {
    (void)other;
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
  }
};

}  // namespace fieldops

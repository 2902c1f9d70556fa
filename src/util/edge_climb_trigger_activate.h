#pragma once
// EdgeClimbTriggerActivate: arms a climbing trigger the first time anything walks into this
// object's trigger volume, so the climb cannot start before the approach has been made. Nothing
// disarms it again.

#include "engine/box_collider.h"
#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"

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

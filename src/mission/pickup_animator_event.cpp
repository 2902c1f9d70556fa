/*
 * Every activation restarts the drop's look at index 0 with hidden particles, and the animation
 * event then moves it on to index 1.
 */
#include "mission/pickup_animator_event.h"

#include "core/global_strings_container.h"
#include "engine/objects/transform.h"

namespace fieldops {

void PickupAnimatorEvent::OnEnable() {
  // OnEnable can run many times on one object; remembering the animator prevents a second
  // listener, which would run the handler twice per event.
  if (Animator* a = anim.get(); a != nullptr && listening_ != a) {
    a->eventReceivers(kEventName).AddListener(this, [this](const AnimationEvent&) {
      UpdateAnimationEvent();
    });
    listening_ = a;
  }
  if (GameObject* p = particles.get()) p->SetActive(false);
  if (Animator* a = anim.get()) a->SetInteger(GlobalStringsContainer::pickupAnimationIndex, 0);
}

void PickupAnimatorEvent::UpdateAnimationEvent() {
  if (Animator* a = anim.get()) a->SetInteger(GlobalStringsContainer::pickupAnimationIndex, 1);
  if (GameObject* p = particles.get()) {
    p->transform().SetParent(nullptr, true);
    p->SetActive(true);
  }
}

}  // namespace fieldops

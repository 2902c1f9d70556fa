#pragma once
// PickupAnimatorEvent: the drop's appearance. While the drop appears its particles are hidden;
// an event in the appearance animation ("UpdateAnimationEvent") switches the animator to its idle
// state, detaches the particles from the drop so the burst stays where it began, and shows them.

#include "engine/appearance/animator.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

class PickupAnimatorEvent : public Component {
 public:
  static constexpr std::string_view kEventName = "UpdateAnimationEvent";

  Ref<GameObject> particles;
  /// The drop's animator, driven by "PickupAnimIndex": 0 plays the appearance, 1 the idle state.
  Ref<Animator> anim;

  /// Called by the event placed in the appearance animation.
  void UpdateAnimationEvent();

  PickupAnimatorEvent() = default;
  PickupAnimatorEvent(const PickupAnimatorEvent& other)
      : Component(other), particles(other.particles), anim(other.anim) {}

 protected:
  void OnEnable() override;

 private:
  Ref<Animator> listening_;  // the animator whose event receivers hold our listener
};

}  // namespace fieldops

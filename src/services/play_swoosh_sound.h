#pragma once
// PlaySwooshSound: the panel swoosh, timed to end with the panel's slide: it plays 0.3 s before
// the tween animation on the same object finishes. The wait runs in scaled time like the slide
// itself, so while the game is frozen neither moves.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "kits/tween/tween_animation.h"

namespace fieldops {

class PlaySwooshSound final : public Component {
 public:
  /// The animation on the same object, looked up at creation.
  Ref<TweenAnimation> tweenAnimation;

  /// Schedules PlayClip for 0.3 s before the animation's end (at once when it is shorter).
  void PlaySound();
  void PlayClip();

  PlaySwooshSound() = default;
  PlaySwooshSound(const PlaySwooshSound& other) = default;

 protected:
  void Awake() override;
};

}  // namespace fieldops

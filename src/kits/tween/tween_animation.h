#pragma once
// TweenAnimation: an authored animation that moves its object's local position from where it
// was authored to `endValue`, over `duration` seconds of scaled game time (it stands still while
// the game is frozen). It plays each time its object is activated, from the authored position,
// so a panel slides in again every time it is shown.
//
// `endValue` is read on every frame, so code may steer the target while the animation runs (the
// strafe sway follows the player's sideways input that way).
//
// onPlay is raised each time the animation starts moving (after its delay), on the first frame
// it runs rather than inside the activation: components added to the same object after this one
// have subscribed by then.

#include "engine/time/action_event.h"
#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "kits/tween/ease.h"

namespace fieldops {

enum class LoopType : unsigned char {
  Restart,  // every cycle runs from the start to the end
  Yoyo,     // cycles go forth and back
};

class TweenAnimation final : public Component {
 public:
  /// Target local position.
  Vector3 endValue;
  /// Seconds of scaled time for one cycle; 0 or less jumps to the end on the first frame.
  float duration = 1.0f;
  /// Seconds of scaled time between the start and the first movement.
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  /// Cycles to run; -1 runs until the object is deactivated.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  /// Whether activating the object plays the animation.
  bool autoPlay = true;

  /// Raised each time the animation starts moving.
  ActionEvent<> onPlay;

  /// Plays again from the authored position (as activation does). Does nothing while the object
  /// is not showing.
  void Restart();
  /// Jumps to the end of the last cycle and stops; nothing when it is not playing.
  void Complete();
  /// Stops where it is.
  void Kill();

  bool isPlaying() const { return playing_; }
  /// The authored local position, where every play starts.
  Vector3 startValue() const { return startValue_; }
  /// Scaled seconds since the current play began, its delay included.
  float elapsed() const { return elapsed_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply(float cycleProgress, bool backwards);

  Vector3 startValue_;
  float elapsed_ = 0.0f;
  bool playing_ = false;
  bool announced_ = false;  // onPlay raised for the current play
};

}  // namespace fieldops

#pragma once
// PlayerStrafeScript: sways an authored tween sideways with the player's horizontal input: every
// frame the tween's end x moves by frame time x the horizontal move value.
//
// The "MoveX:" diagnostic is written only when the value differs from the last one written, and
// at most once per second of real time, from a fixed buffer: a held stick costs one line, and a
// ten-minute mission neither allocates for it nor floods the log.

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class InputControl;
class TweenAnimation;

class PlayerStrafeScript : public Component {
 public:
  /// Seconds of real time between two "MoveX:" lines at the most.
  static constexpr double kLogInterval = 1.0;

  /// The tweening kit's animation on the same object, taken on the first frame.
  Ref<TweenAnimation> tweenAnimation;
  /// The input reader on the same object, taken on the first frame.
  Ref<InputControl> inputControl;

  /// "MoveX:" lines written so far; for tests.
  int logLinesWritten() const { return logLines_; }

  PlayerStrafeScript() = default;
  PlayerStrafeScript(const PlayerStrafeScript& other)
      : Component(other), tweenAnimation(other.tweenAnimation), inputControl(other.inputControl) {}

 protected:
  void Start() override;
  void Update() override;

 private:
  void LogMoveX(float moveX);
  float loggedValue_ = 0.0f;
  bool logged_ = false;
  double lastLogTime_ = 0.0;
  int logLines_ = 0;
};

}  // namespace fieldops

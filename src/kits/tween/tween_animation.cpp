/*
 * Slides an object between two local positions, working out the position afresh from the elapsed
 * time on each frame instead of adding steps. Awake must have stored the start position before
 * Restart puts the object back there. Update then waits out the delay, raises onPlay once per play
 * and hands the cycle's progress to Apply, until Complete or Kill clears playing_.
 */
#include "kits/tween/tween_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/time/time.h"

namespace fieldops {

void TweenAnimation::Awake() { startValue_ = transform().localPosition(); }

void TweenAnimation::OnEnable() {
  if (autoPlay) Restart();
}

void TweenAnimation::OnDisable() { Kill(); }

void TweenAnimation::Restart() {
  if (!gameObject().activeInHierarchy()) return;
  elapsed_ = 0.0f;
  playing_ = true;
  announced_ = false;
  transform().SetLocalPosition(startValue_);
}

void TweenAnimation::Kill() { playing_ = false; }

void TweenAnimation::Complete() {
  if (!playing_) return;
  playing_ = false;
  const int cycles = loops > 1 ? loops : 1;
  // An even number of Yoyo cycles ends on a backward one: with loops 2 the object finishes at
  // startValue_, with loops 3 at endValue.
  Apply(1.0f, loopType == LoopType::Yoyo && (cycles - 1) % 2 == 1);
}

void TweenAnimation::Apply(float cycleProgress, bool backwards) {
  const float eased = Evaluate(ease, backwards ? 1.0f - cycleProgress : cycleProgress);
  transform().SetLocalPosition(Vector3::LerpUnclamped(startValue_, endValue, eased));
}

void TweenAnimation::Update() {
  if (!playing_) return;
  elapsed_ += Time::deltaTime();
  const float wait = std::max(delay, 0.0f);
  if (elapsed_ < wait) return;
  if (!announced_) {
    announced_ = true;
    onPlay.Invoke();
    if (!playing_ || !announced_) return;  // a listener stopped or restarted it
  }
  const bool forever = loops < 0;
  if (!(duration > 0.0f)) {
    Complete();
    return;
  }
  const float cycles = (elapsed_ - wait) / duration;
  if (!forever && cycles >= static_cast<float>(std::max(loops, 1))) {
    Complete();
    return;
  }
  const float whole = std::floor(cycles);
  // With no delay, duration 2 and 3 seconds elapsed, cycles is 1.5: whole is 1, so a Yoyo is
  // halfway back.
  const bool backwards =
      loopType == LoopType::Yoyo && std::fmod(whole, 2.0f) == 1.0f;
  Apply(cycles - whole, backwards);
}

}  // namespace fieldops

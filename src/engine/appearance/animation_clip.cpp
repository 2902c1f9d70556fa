/*
 * Builds clips and keeps their events sorted by time, so that a reader walking them can stop at
 * the first one past its range.
 */
#include "engine/appearance/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fieldops {

AnimationClip::AnimationClip(std::string_view name, float lengthSeconds, bool loop)
    : Object(name), length_(lengthSeconds), loop_(loop) {
  // NaN would pass a bare `< 0` test; zero is a valid length.
  if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f) {
    throw std::invalid_argument("Animation clip '" + std::string(name) +
                                "': the length must be a finite number of seconds, at least 0");
  }
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // Written as a negated range so that a NaN time, for which both comparisons are false, is
  // refused too.
  if (!(event.time >= 0.0f && event.time <= length_)) {
    throw std::invalid_argument("Animation clip '" + name() + "': event '" + event.functionName +
                                "' lies outside the clip");
  }
  if (event.functionName.empty()) {
    throw std::invalid_argument("Animation clip '" + name() + "': an event needs a function name");
  }
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

}  // namespace fieldops

/*
 * Validates changes to the global clock settings and restores the clock's start-up values; a
 * rejected value throws before the store, so the old setting stays.
 */
#include "engine/time/time.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace fieldops {

void Time::SetTimeScale(float scale) {
  // NaN compares false with everything, so the sign test alone would let it through. Zero passes
  // here, but not as a maximum frame time.
  if (!std::isfinite(scale) || scale < 0.0f) {
    throw std::invalid_argument("Time scale must be a finite number of at least 0, got " +
                                std::to_string(scale));
  }
  timeScale_ = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    throw std::invalid_argument("Maximum frame time must be a positive number of seconds, got " +
                                std::to_string(seconds));
  }
  maximumDeltaTime_ = seconds;
}

void Time::Reset() {
  timeScale_ = 1.0f;
  deltaTime_ = 0.0f;
  unscaledDeltaTime_ = 0.0f;
  time_ = 0.0;
  unscaledTime_ = 0.0;
  fixedDeltaTime_ = 0.02f;
  fixedTime_ = 0.0;
  frameCount_ = 0;
  maximumDeltaTime_ = 1.0f / 3.0f;
  inFixedStep_ = false;
}

}  // namespace fieldops

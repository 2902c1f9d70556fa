#pragma once
// Frame times and the global time scale, written by Engine::Step and read by everyone.
//
// Scaled time (deltaTime, time) is real frame time capped at maximumDeltaTime and multiplied by
// timeScale: it stands still at timeScale 0 (pause screens, end screens) and runs slower in slow
// motion. Unscaled time is the real frame time, uncapped. Times are accumulated in double so that
// a ten-minute mission at 60 frames a second does not drift; the float getters round once.
//
// Without an Engine every value reads as at start-up (timeScale 1, times 0).

#include <cstdint>

namespace fieldops {

class Engine;

class Time {
 public:
  static float timeScale() { return timeScale_; }
  /// 0 freezes scaled time. A negative or non-finite scale throws std::invalid_argument.
  static void SetTimeScale(float scale);

  /// Scaled seconds of the current frame (in FixedUpdate: the fixed step).
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of the current frame.
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  /// Scaled seconds since the engine started.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  /// Real seconds since the engine started.
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }

  /// Scaled seconds of one fixed step (0.02).
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  /// Scaled time at the current fixed step.
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  /// Frames stepped so far; the first Engine::Step is frame 1.
  static std::int64_t frameCount() { return frameCount_; }

  /// Longest real frame that counts in scaled time (default 1/3 s). A stalled frame then does
  /// not run dozens of fixed steps or jump timers; unscaled time still counts the whole stall.
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  /// Throws std::invalid_argument for a value that is not positive and finite.
  static void SetMaximumDeltaTime(float seconds);

 private:
  friend class Engine;
  static void Reset();

  static inline float timeScale_ = 1.0f;
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline double fixedTime_ = 0.0;
  static inline std::int64_t frameCount_ = 0;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline bool inFixedStep_ = false;
};

}  // namespace fieldops

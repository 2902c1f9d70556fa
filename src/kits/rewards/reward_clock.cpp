#include "kits/rewards/reward_clock.h"

#include <chrono>
#include <cmath>

#include "engine/time/time.h"
#include "kits/rewards/reward_preferences.h"

namespace fieldops {

namespace {
constexpr std::string_view kClockKey = "DailyRewards.SimulatedClock";
}

std::optional<std::int64_t> SystemRewardClock::NowMilliseconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::optional<std::int64_t> SimulatedRewardClock::NowMilliseconds() {
  const double unscaled = Time::unscaledTimeAsDouble();
  const std::int64_t stored =
      reward_preferences::GetInt64(kClockKey).value_or(kEpochMilliseconds);
  // Start counting again from the stored reading on the first reading, in a new Engine (whose
  // time starts at 0 again) and when the store changed under us (wiped by a reset).
  if (!based_ || unscaled < baseUnscaled_ || stored != lastWritten_) {
    base_ = stored;
    baseUnscaled_ = unscaled;
    based_ = true;
  }
  const std::int64_t now =
      base_ + static_cast<std::int64_t>(std::llround((unscaled - baseUnscaled_) * 1000.0));
  reward_preferences::SetInt64(kClockKey, now);
  lastWritten_ = now;
  return now;
}

void SimulatedRewardClock::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return;  // a clock never runs backwards
  const std::int64_t skip = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
  const std::int64_t now = *NowMilliseconds() + skip;
  base_ += skip;
  reward_preferences::SetInt64(kClockKey, now);
  lastWritten_ = now;
}

}  // namespace fieldops

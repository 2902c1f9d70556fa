/*
 * Derives the claimable day from a stored pair, the last claimed day and the time of that claim.
 * Start checks the settings, then CheckRewards reads the clock into now_, compares it with the
 * pair and sets available_ and last_. ClaimPrize runs the same check before it writes a new pair
 * and notifies listeners. TickTime and GetTimeDifference refresh now_ but leave both day numbers
 * alone, so a day that falls due appears after the next CheckRewards.
 */
#include "kits/rewards/local_daily_rewards.h"

#include <algorithm>
#include <cmath>

#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "kits/rewards/reward_preferences.h"

namespace fieldops {

std::int64_t LocalDailyRewards::dayLengthMilliseconds() const {
  // The floor of 1 keeps a tiny positive length from rounding to nothing: 0.0004 s is 0.4 ms,
  // which rounds to 0 and is raised to 1.
  return std::max<std::int64_t>(1, std::llround(dayLengthSeconds * 1000.0));
}

std::string_view LocalDailyRewards::lastDayKey() const {
  return clock && clock->simulated() ? kSimulatedLastDayKey : kLastDayKey;
}

std::string_view LocalDailyRewards::lastClaimKey() const {
  return clock && clock->simulated() ? kSimulatedLastClaimKey : kLastClaimKey;
}

bool LocalDailyRewards::ReadClock() {
  if (!clock) clock = std::make_shared<SystemRewardClock>();
  const std::optional<std::int64_t> reading = clock->NowMilliseconds();
  if (!reading) return false;
  now_ = *reading;
  return true;
}

void LocalDailyRewards::Start() {
  std::string error;
  if (rewards.empty()) {
    error = "Daily rewards: the reward list is empty";
  } else if (!(dayLengthSeconds > 0.0) || !std::isfinite(dayLengthSeconds)) {
    error = "Daily rewards: the day length must be a positive number of seconds";
  } else if (!ReadClock()) {
    error = "Daily rewards: the clock cannot tell the time";
  }
  if (!error.empty()) {
    Debug::LogError(error);
    onInitialize.Invoke(true, error);
    return;
  }
  CheckRewards();
  // Set before the notification, so a listener that asks at once sees a ready service with its day
  // numbers worked out.
  initialized_ = true;
  onInitialize.Invoke(false, std::string_view{});
}

void LocalDailyRewards::CheckRewards() {
  if (!ReadClock()) return;  // without a time the last answer stands
  const int count = static_cast<int>(rewards.size());
  // A stored day outside the list (a shorter list in an update, or a damaged store) is read
  // as the last day, so the series goes on at day 1.
  last_ = std::clamp(PreferenceStore::GetInt(lastDayKey(), 0), 0, count);
  if (count == 0) {
    available_ = 0;
    return;
  }
  const std::optional<std::int64_t> lastClaim = reward_preferences::GetInt64(lastClaimKey());
  if (last_ == 0 || !lastClaim) {
    available_ = DayAfter(last_);
    return;
  }
  std::int64_t claimedAt = *lastClaim;
  // The moved time is stored, not just used here; otherwise the wait would still end one day
  // length after the old, later claim.
  if (now_ < claimedAt) {
    claimedAt = now_;
    reward_preferences::SetInt64(lastClaimKey(), claimedAt);
  }
  available_ = now_ - claimedAt >= dayLengthMilliseconds() ? DayAfter(last_) : 0;
}

void LocalDailyRewards::ClaimPrize() {
  CheckRewards();
  if (available_ == 0) {
    Debug::LogWarning("Daily rewards: no reward can be claimed now");
    return;
  }
  const int day = available_;
  PreferenceStore::SetInt(lastDayKey(), day);
  reward_preferences::SetInt64(lastClaimKey(), now_);
  last_ = day;
  available_ = 0;
  onClaimPrize.Invoke(day);
}

double LocalDailyRewards::GetTimeDifference() {
  if (!ReadClock() || available_ > 0) return 0.0;
  const std::optional<std::int64_t> lastClaim = reward_preferences::GetInt64(lastClaimKey());
  if (!lastClaim) return 0.0;
  const std::int64_t length = dayLengthMilliseconds();
  // A claim one hour ahead of now_ would leave 90,000,000 ms of an 86,400,000 ms day; the cap
  // shows one full day.
  const std::int64_t left = std::min(*lastClaim + length - now_, length);
  return left > 0 ? static_cast<double>(left) / 1000.0 : 0.0;
}

void LocalDailyRewards::TickTime() { ReadClock(); }

}  // namespace fieldops

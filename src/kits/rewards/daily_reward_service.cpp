/*
 * Maps day numbers onto the authored series and turns a wait into text; GetReward and DayAfter
 * read nothing but `rewards`, so both answer the same whatever the claim history.
 */
#include "kits/rewards/daily_reward_service.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace fieldops {

const DailyReward* DailyRewardService::GetReward(int day) const {
  if (day < 1 || static_cast<std::size_t>(day) > rewards.size()) return nullptr;
  return &rewards[static_cast<std::size_t>(day) - 1];
}

int DailyRewardService::DayAfter(int day) const {
  const int count = static_cast<int>(rewards.size());
  // With 7 entries, 0 gives 1, 3 gives 4 and 7 gives 1. An empty list also gives 1, a day
  // GetReward then answers with null.
  return day >= count || day < 1 ? 1 : day + 1;
}

std::string DailyRewardService::GetFormattedTime(double seconds) {
  // Bounded so that a wild input cannot overflow; 100000 hours is far beyond any wait.
  constexpr double kMaxSeconds = 100000.0 * 3600.0;
  const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxSeconds)
                                                : (seconds > 0.0 ? kMaxSeconds : 0.0);
  // 0.2 seconds becomes 1 and shows "00:00:01"; 90061 shows "25:01:01".
  const auto total = static_cast<std::int64_t>(std::ceil(clamped));
  const std::int64_t hours = total / 3600;
  const std::int64_t minutes = total / 60 % 60;
  const std::int64_t secs = total % 60;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                static_cast<long long>(minutes), static_cast<long long>(secs));
  return buffer;
}

}  // namespace fieldops

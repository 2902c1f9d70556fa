#pragma once
// DailyRewardService: decides which day of a reward series can be claimed and when the next one
// comes due. It is a component placed on the same object as the panel that shows it; the panel
// finds it there and listens to its two notifications:
//
//   onInitialize(error, message)  once the service is ready (or could not start);
//   onClaimPrize(day)             for every claim, before ClaimPrize returns.
//
// Days count from 1; day d is entry d - 1 of `rewards`. After the last day the series starts
// again at day 1.
//
// LocalDailyRewards is the default; an integrator with a server-side calendar derives from this
// class instead, and the panel does not change.

#include <string>
#include <string_view>
#include <vector>

#include "engine/time/action_event.h"
#include "engine/objects/component.h"
#include "kits/rewards/daily_reward.h"

namespace fieldops {

class DailyRewardService : public Component {
 public:
  /// Authored: the series, day 1 first.
  std::vector<DailyReward> rewards;
  /// Authored: the calendar opens at start even when nothing is due.
  bool keepOpen = false;

  /// Raised once the service has started; with `error` set the service cannot be used and the
  /// message tells why.
  ActionEvent<bool, std::string_view> onInitialize;
  /// Raised with the claimed day by ClaimPrize, after the service has recorded the claim.
  ActionEvent<int> onClaimPrize;

  /// The entry of day `day`, or null for a day outside 1..rewards.size().
  const DailyReward* GetReward(int day) const;
  /// The day that follows `day` in the series: 1 after the last.
  int DayAfter(int day) const;

  /// The day that can be claimed now, 0 when none. As of the last re-check or tick.
  virtual int availableReward() const = 0;
  /// The last day claimed, 0 before the first claim.
  virtual int lastReward() const = 0;
  virtual bool isInitialized() const = 0;

  /// Works out the two day numbers again from the clock and the claim history.
  virtual void CheckRewards() = 0;
  /// Claims the available day: records it and raises onClaimPrize. Nothing when no day is due.
  virtual void ClaimPrize() = 0;
  /// Seconds until the next day comes due; 0 when one is due now.
  virtual double GetTimeDifference() = 0;
  /// Keeps the service's clock current; called once a frame by the panel.
  virtual void TickTime() = 0;

  /// A time span as the due-time line shows it: "HH:MM:SS", seconds rounded up (so "00:00:00"
  /// only when the wait is over), hours not wrapped at a day.
  static std::string GetFormattedTime(double seconds);

 protected:
  DailyRewardService() = default;
  DailyRewardService(const DailyRewardService& other) = default;
};

}  // namespace fieldops

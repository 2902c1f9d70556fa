#pragma once
// LocalDailyRewards: the daily-reward calendar of a build without a reward server.
//
// - At the first start day 1 is due.
// - A claim records the day and the time; the next day comes due one `dayLengthSeconds` after
//   the claim (a rolling day, not midnight), and stays due until claimed (missing days does not
//   reset the series).
// - After the last day of `rewards` the series starts again at day 1.
// - The clock is injected: the device's clock by default, SimulatedRewardClock for tests and
//   the bot. A clock that reads earlier than the last claim (the device's clock was set back)
//   moves the claim to now, so the wait is never longer than one day.
//
// The claim history lives in the preference store under "DailyRewards.LastDay" and
// "DailyRewards.LastClaim" (see reward_preferences.h), so it survives a restart and a reset of
// the store wipes it. A simulated clock keeps its own history under "DailyRewards.Simulated.*":
// its readings are not the calendar's, and a claim "in the future" of the real clock would be
// taken for a clock set back and moved to now, giving the player a day early. It is written but not saved here: it is saved with the store, on pause and
// quit, at the same moments as the coins and weapons the claim gave, so a crash cannot keep the
// one and lose the other.
//
// The service starts on its first frame and then raises onInitialize: with an error when the
// reward list is empty, the day length is not positive, or the clock cannot tell the time.

#include <cstdint>
#include <memory>
#include <string>

#include "kits/rewards/daily_reward_service.h"
#include "kits/rewards/reward_clock.h"

namespace fieldops {

class LocalDailyRewards final : public DailyRewardService {
 public:
  static constexpr std::string_view kLastDayKey = "DailyRewards.LastDay";
  static constexpr std::string_view kLastClaimKey = "DailyRewards.LastClaim";
  static constexpr std::string_view kSimulatedLastDayKey = "DailyRewards.Simulated.LastDay";
  static constexpr std::string_view kSimulatedLastClaimKey = "DailyRewards.Simulated.LastClaim";

  /// Authored: seconds from a claim until the next day comes due.
  double dayLengthSeconds = 86400.0;
  /// Where the time comes from; the system clock when empty.
  std::shared_ptr<RewardClock> clock;

  int availableReward() const override { return available_; }
  int lastReward() const override { return last_; }
  bool isInitialized() const override { return initialized_; }

  void CheckRewards() override;
  void ClaimPrize() override;
  double GetTimeDifference() override;
  void TickTime() override;

  /// The clock's last reading, milliseconds since the Unix epoch (0 before the first).
  std::int64_t now() const { return now_; }

  LocalDailyRewards() = default;
  LocalDailyRewards(const LocalDailyRewards& other) = default;

 protected:
  void Start() override;

 private:
  bool ReadClock();
  std::string_view lastDayKey() const;
  std::string_view lastClaimKey() const;
  std::int64_t dayLengthMilliseconds() const;

  std::int64_t now_ = 0;
  int available_ = 0;
  int last_ = 0;
  bool initialized_ = false;
};

}  // namespace fieldops

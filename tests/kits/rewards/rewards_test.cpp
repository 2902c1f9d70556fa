/*
 * Drives the daily reward calendar inside a running engine, with a preference store kept in the
 * fixture's own data folder. StartCalendar builds the component, attaches listeners that record
 * each report and claim, and steps one frame so that it starts. Tests then move a clock and call
 * CheckRewards, which brings the due day up to date with the clock and the store. Restart replaces
 * the engine and the clock but keeps the folder, so what survives it must come from stored data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/storage.h"
#include "engine/time/time.h"
#include "kits/rewards/daily_reward_service.h"
#include "kits/rewards/local_daily_rewards.h"
#include "kits/rewards/reward_clock.h"
#include "kits/rewards/reward_preferences.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// In seconds, as dayLengthSeconds and SimulatedRewardClock::Advance take it. At kFrame per step
// one day is 3600 steps.
constexpr double kDay = 60.0;  // a short day keeps frame-driven tests fast

// A clock the test sets by hand; it can also fail, as a network clock can.
class ManualClock final : public RewardClock {
 public:
  // An empty optional is the failing clock; the start failure test resets it for that.
  std::optional<std::int64_t> now = SimulatedRewardClock::kEpochMilliseconds;
  std::optional<std::int64_t> NowMilliseconds() override { return now; }
};

// One onInitialize call. The message is copied because the listener gets only a string_view, which
// may not outlive the call.
struct Initialized {
  bool error;
  std::string message;
};

class RewardsTest : public ::testing::Test {
 protected:
  RewardsTest() {
    // The path is set first so that the wipe below goes to this test's folder and not to a store
    // used before.
    Storage::SetPersistentDataPath(folder.path().string());
    PreferenceStore::DeleteAll();  // a fresh folder is a fresh store; be sure of it
  }

  // Places the calendar in the scene and runs its first frame, when it starts.
  LocalDailyRewards& StartCalendar(int days = 7, std::shared_ptr<RewardClock> withClock = {}) {
    GameObject& go = GameObject::Create("DailyRewards");
    LocalDailyRewards& rewards = go.AddComponent<LocalDailyRewards>();
    // Day d pays 100 * d, so an amount tells its day: day 3 pays 300.
    for (int d = 1; d <= days; ++d) rewards.rewards.push_back(DailyReward{"Coins", 100 * d, {}});
    rewards.dayLengthSeconds = kDay;
    rewards.clock = withClock ? withClock : clock;
    // Listeners go on before the first step; the start happens in that step and its report would
    // otherwise be missed.
    rewards.onInitialize.AddListener([this](bool error, std::string_view message) {
      initialized.push_back(Initialized{error, std::string(message)});
    });
    rewards.onClaimPrize.AddListener([this](int day) { claimed.push_back(day); });
    engine->Step(kFrame);
    return rewards;
  }

  // Quits and starts the game again on the same data folder, as a new process would.
  void Restart() {
    engine->Quit();
    // The old engine is destroyed before the new one is built. Assigning make_unique alone would
    // construct the second while the first still exists.
    engine.reset();
    engine = std::make_unique<Engine>();
    // A new clock object has no reading in memory, so time that carries on after a restart was
    // read back from the store.
    clock = std::make_shared<SimulatedRewardClock>();
    initialized.clear();
    claimed.clear();
  }

  void Claim(LocalDailyRewards& rewards) { rewards.ClaimPrize(); }
  // Moves only the clock, not the engine, and counts in kDay. A test that changes dayLengthSeconds
  // has to call Advance itself.
  void PassDays(double days) { clock->Advance(days * kDay); }

  // Declared first and therefore destroyed last: the engine is gone before its data folder is.
  testing::DataFolder folder;
  LogCapture log;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::shared_ptr<SimulatedRewardClock> clock = std::make_shared<SimulatedRewardClock>();
  std::vector<Initialized> initialized;
  std::vector<int> claimed;
};

TEST_F(RewardsTest, DayOneIsDueAtTheFirstStart) {
  LocalDailyRewards& rewards = StartCalendar();
  ASSERT_EQ(initialized.size(), 1u);
  EXPECT_FALSE(initialized[0].error);
  EXPECT_TRUE(rewards.isInitialized());
  EXPECT_EQ(rewards.availableReward(), 1);
  EXPECT_EQ(rewards.lastReward(), 0);
  EXPECT_EQ(rewards.GetTimeDifference(), 0.0);
}

TEST_F(RewardsTest, AfterAClaimNothingIsDueUntilOneDayHasPassed) {
  LocalDailyRewards& rewards = StartCalendar();
  Claim(rewards);
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_EQ(rewards.availableReward(), 0);
  EXPECT_EQ(rewards.lastReward(), 1);
  // One millisecond short of the day: 59.999 s have passed and 0.001 s is left.
  clock->Advance(kDay - 0.001);
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 0);
  EXPECT_NEAR(rewards.GetTimeDifference(), 0.001, 1e-9);
  // The boundary belongs to the new day: at exactly 60 s day 2 is due.
  clock->Advance(0.001);
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 2);
  EXPECT_EQ(rewards.GetTimeDifference(), 0.0);
}

TEST_F(RewardsTest, NothingDueMeansNoClaim) {
  LocalDailyRewards& rewards = StartCalendar();
  Claim(rewards);
  // The second claim finds availableReward at 0, so it logs a warning and does not call the claim
  // listeners.
  Claim(rewards);
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_TRUE(log.Contains(LogType::Warning, "no reward can be claimed now"));
}

// The menu is often reached from a finished mission with the game frozen; the calendar's day
// is real time all the same.
TEST_F(RewardsTest, SimulatedDaysFollowTheEnginesUnscaledTime) {
  LocalDailyRewards& rewards = StartCalendar();
  Claim(rewards);
  Time::SetTimeScale(0.0f);
  const int framesPerDay = static_cast<int>(kDay * 60.0);
  // 60 s at 60 steps a second is 3600 steps. The loop makes 3599 of them, and the single step
  // after it must tip the day over.
  for (int i = 0; i < framesPerDay - 1; ++i) {
    engine->Step(kFrame);
    rewards.TickTime();
  }
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 0);
  engine->Step(kFrame);
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 2) << "60 s of 1/60 s frames is one day, without drift";
}

TEST_F(RewardsTest, ClaimIsKeptAcrossARestart) {
  Claim(StartCalendar());
  Restart();
  LocalDailyRewards& again = StartCalendar();
  EXPECT_EQ(again.lastReward(), 1);
  EXPECT_EQ(again.availableReward(), 0);
  // StartCalendar steps a frame of its own, so slightly less than a full day is left; the bound
  // allows one second for that.
  EXPECT_GT(again.GetTimeDifference(), kDay - 1.0) << "the simulated clock goes on from its reading";
  PassDays(1);
  again.CheckRewards();
  EXPECT_EQ(again.availableReward(), 2);
}

TEST_F(RewardsTest, ResetWipesTheHistory) {
  LocalDailyRewards& rewards = StartCalendar();
  Claim(rewards);
  PassDays(1);
  Claim(rewards);
  // The store is emptied under a running calendar. CheckRewards has to read it again: the last day
  // goes from 2 back to 0 and day 1 is due.
  PreferenceStore::DeleteAll();
  rewards.CheckRewards();
  EXPECT_EQ(rewards.lastReward(), 0);
  EXPECT_EQ(rewards.availableReward(), 1);
}

TEST_F(RewardsTest, SeriesStartsAgainAtDayOneAfterTheLastDay) {
  LocalDailyRewards& rewards = StartCalendar(3);
  // With three entries the passes claim 1, 2, 3, and then 1 and 2 again, as DayAfter(3) is 1.
  for (int i = 0; i < 5; ++i) {
    rewards.CheckRewards();
    Claim(rewards);
    PassDays(1);
  }
  EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(rewards.DayAfter(3), 1);
  EXPECT_EQ(rewards.DayAfter(2), 3);
}

TEST_F(RewardsTest, MissedDaysDoNotResetTheSeries) {
  LocalDailyRewards& rewards = StartCalendar();
  Claim(rewards);
  // Ten days without a claim still make only the next entry due: day 2, neither day 11 nor day 1.
  PassDays(10);
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 2);
}

TEST_F(RewardsTest, TimeLeftIsShownAsHoursMinutesSeconds) {
  LocalDailyRewards& rewards = StartCalendar();
  rewards.dayLengthSeconds = 86400.0;
  Claim(rewards);
  EXPECT_EQ(DailyRewardService::GetFormattedTime(rewards.GetTimeDifference()), "24:00:00");
  // 86398.5 s are left, and the part second rounds up to 86399 s, shown as 23:59:59.
  clock->Advance(1.5);
  EXPECT_EQ(DailyRewardService::GetFormattedTime(rewards.GetTimeDifference()), "23:59:59");
  // Together with the 1.5 s above this leaves 61 s of the day.
  clock->Advance(86400.0 - 1.5 - 61.0);
  EXPECT_EQ(DailyRewardService::GetFormattedTime(rewards.GetTimeDifference()), "00:01:01");
}

TEST(RewardsFormatTest, SpansRoundUpAndNeverGoNegative) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Hours do not wrap at 24: 90061 s is 25 h, 1 min and 1 s. Not-a-number counts as zero, and
  // infinity is capped at 100000 hours.
  const Case cases[] = {
      {0.0, "00:00:00"},      {0.2, "00:00:01"},      {59.0, "00:00:59"},
      {3600.0, "01:00:00"},   {90061.0, "25:01:01"},  {-5.0, "00:00:00"},
      {std::nan(""), "00:00:00"}, {HUGE_VAL, "100000:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyRewardService::GetFormattedTime(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(RewardsTest, StartFailureIsReportedAsAnError) {
  struct Case {
    const char* name;
    int days;
    double dayLength;
    bool clockWorks;
    const char* message;
  };
  const Case cases[] = {
      {"empty list", 0, kDay, true, "the reward list is empty"},
      {"zero day", 7, 0.0, true, "day length"},
      {"no time", 7, kDay, false, "clock cannot tell the time"},
  };
  for (const Case& c : cases) {
    // Calendars of earlier cases stay in the scene. The count of one below therefore also shows
    // that a failed calendar does not report again on a later frame.
    initialized.clear();
    auto manual = std::make_shared<ManualClock>();
    if (!c.clockWorks) manual->now.reset();
    // Built by hand because StartCalendar fixes the day length at kDay and steps before a case
    // could change it.
    GameObject& go = GameObject::Create("DailyRewards");
    LocalDailyRewards& rewards = go.AddComponent<LocalDailyRewards>();
    rewards.rewards.assign(static_cast<std::size_t>(c.days), DailyReward{"Coins", 100, {}});
    rewards.dayLengthSeconds = c.dayLength;
    rewards.clock = manual;
    rewards.onInitialize.AddListener([this](bool error, std::string_view message) {
      initialized.push_back(Initialized{error, std::string(message)});
    });
    engine->Step(kFrame);
    ASSERT_EQ(initialized.size(), 1u) << c.name;
    EXPECT_TRUE(initialized[0].error) << c.name;
    EXPECT_NE(initialized[0].message.find(c.message), std::string::npos) << c.name;
    EXPECT_FALSE(rewards.isInitialized()) << c.name;
  }
}

// A phone whose clock is set back must not make the player wait for the old date to come again.
TEST_F(RewardsTest, ClockSetBackWaitsAtMostOneDay) {
  // The clock goes back 30 real days, 2592000 s. Counted from the stored claim, the wait would be
  // 43200 short days and one more; it has to be one at most, yet day 2 must not be due at once
  // either.
  auto manual = std::make_shared<ManualClock>();
  LocalDailyRewards& rewards = StartCalendar(7, manual);
  Claim(rewards);
  *manual->now -= 30LL * 24 * 3600 * 1000;
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 0);
  EXPECT_LE(rewards.GetTimeDifference(), kDay);
  *manual->now += static_cast<std::int64_t>(kDay * 1000);
  rewards.CheckRewards();
  EXPECT_EQ(rewards.availableReward(), 2);
}

// A bot's or a piped run's clock plays weeks in minutes from a fixed epoch; were its claims the
// real ones, the next real start would read the player's claim as "in the future", take it for a
// clock set back and hand out the next day at once.
TEST_F(RewardsTest, ASimulatedRunLeavesTheRealCalendarAlone) {
  auto real = std::make_shared<SystemRewardClock>();
  Claim(StartCalendar(7, real));
  // Kept to show later that the simulated claims did not touch this entry.
  const std::optional<std::int64_t> realClaim = reward_preferences::GetInt64(LocalDailyRewards::kLastClaimKey);
  ASSERT_TRUE(realClaim.has_value());

  Restart();
  LocalDailyRewards& simulated = StartCalendar(7, clock);
  EXPECT_EQ(simulated.availableReward(), 1) << "the simulated calendar has its own history";
  Claim(simulated);
  PassDays(3);
  simulated.CheckRewards();
  Claim(simulated);
  EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
  EXPECT_EQ(reward_preferences::GetInt64(LocalDailyRewards::kLastClaimKey), realClaim);
  // Still 1 although the simulated calendar has reached day 2, since that one writes under keys of
  // its own.
  EXPECT_EQ(PreferenceStore::GetInt(LocalDailyRewards::kLastDayKey, 0), 1);

  Restart();
  LocalDailyRewards& again = StartCalendar(7, real);
  EXPECT_EQ(again.lastReward(), 1);
  EXPECT_EQ(again.availableReward(), 0) << "the real day 2 is still a day away";
  // This clock runs in real time during the test, so five seconds are allowed for the run itself.
  EXPECT_GT(again.GetTimeDifference(), kDay - 5.0);
}

TEST_F(RewardsTest, StoredDayBeyondTheListContinuesAtDayOne) {
  // The simulated key is the one that counts, as the fixture's default clock is a simulated one.
  // The 99 is cut to the list's length, 7, and the day after 7 is 1.
  PreferenceStore::SetInt(LocalDailyRewards::kSimulatedLastDayKey, 99);
  LocalDailyRewards& rewards = StartCalendar(7);
  EXPECT_EQ(rewards.lastReward(), 7);
  EXPECT_EQ(rewards.availableReward(), 1) << "no claim time: due at once";
}

TEST_F(RewardsTest, RewardEntriesByDay) {
  LocalDailyRewards& rewards = StartCalendar(3);
  ASSERT_NE(rewards.GetReward(1), nullptr);
  EXPECT_EQ(rewards.GetReward(1)->amount, 100);
  EXPECT_EQ(rewards.GetReward(3)->amount, 300);
  // Days count from 1. Those outside the list give null and do not wrap round as DayAfter does.
  EXPECT_EQ(rewards.GetReward(0), nullptr);
  EXPECT_EQ(rewards.GetReward(4), nullptr);
}

TEST_F(RewardsTest, ClaimIsRecordedBeforeTheHandlersRun) {
  LocalDailyRewards& rewards = StartCalendar();
  // Starts at -1 so that a handler that was not called cannot pass; 0 is a value expected below.
  int seenLast = -1;
  int seenAvailable = -1;
  rewards.onClaimPrize.AddListener([&](int) {
    seenLast = rewards.lastReward();
    seenAvailable = rewards.availableReward();
  });
  Claim(rewards);
  EXPECT_EQ(seenLast, 1);
  EXPECT_EQ(seenAvailable, 0);
}

}  // namespace
}  // namespace fieldops

#pragma once
// RewardClock: where the daily-reward service reads the time. Days are counted on it, so the
// same calendar runs on a phone's clock, in tests and in an autoplay run that plays weeks in
// minutes.

#include <cstdint>
#include <optional>

namespace fieldops {

class RewardClock {
 public:
  virtual ~RewardClock() = default;
  /// Milliseconds since the Unix epoch, or nothing when the time cannot be known now (a clock
  /// that needs a network, for example).
  virtual std::optional<std::int64_t> NowMilliseconds() = 0;
  /// Whether the readings are made up (a test, a bot's run). Claims made on such a clock are
  /// kept apart from the real calendar's, so a run that plays weeks in minutes never moves the
  /// player's own next reward.
  virtual bool simulated() const { return false; }
};

/// The device's wall clock.
class SystemRewardClock final : public RewardClock {
 public:
  std::optional<std::int64_t> NowMilliseconds() override;
};

/// The engine's unscaled time, counted on from a fixed epoch. The reading is kept in the
/// preference store under the clock's own keys, so it goes on from where it was after a restart
/// (once the store has been saved) and starts at the epoch again after the store is wiped.
/// Advance() skips time, for tests and for a bot that wants tomorrow now.
class SimulatedRewardClock final : public RewardClock {
 public:
  /// 2026-01-01T00:00:00Z.
  static constexpr std::int64_t kEpochMilliseconds = 1767225600000;

  std::optional<std::int64_t> NowMilliseconds() override;
  bool simulated() const override { return true; }
  void Advance(double seconds);

 private:
  // The reading is base_ plus the engine time since baseUnscaled_, rounded once, so frames of
  // odd lengths add up without drift.
  std::int64_t base_ = 0;
  double baseUnscaled_ = 0.0;
  std::int64_t lastWritten_ = 0;
  bool based_ = false;
};

}  // namespace fieldops

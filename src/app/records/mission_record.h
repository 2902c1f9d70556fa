#pragma once
// MissionRecord: one mission as it ended, what the bot notes, the mission log keeps and the
// summary and the report count.

#include <string>

namespace fieldops {

/// How a mission was lost.
enum class LossCause { None, Death, Time, Other };

/// One mission the bot played, as it ended.
struct MissionRecord {
  int section = 0;
  int level = 0;
  bool won = false;
  /// Why a lost mission was lost; None for a win.
  LossCause cause = LossCause::None;
  /// Seconds left on the mission clock.
  float timeLeft = 0.0f;
  /// The mission's pay-out.
  int coins = 0;
  int kills = 0;
  int headShots = 0;
  /// Hit points the player lost over the mission (health picked up does not count against it).
  float damageTaken = 0.0f;
  /// The name of the weapon carried into the mission.
  std::string weapon;
};

}  // namespace fieldops

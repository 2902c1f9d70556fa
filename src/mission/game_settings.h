#pragma once
// GameSettings: the mission's authored tuning record, held by the mission manager. The shooter
// kit reads the two control factors of the live manager through its hooks (every frame and every
// physics step), so a change from the settings panel reaches the player at once.

namespace fieldops {

struct GameSettings {
  /// Testing mode: the testing widgets show, the mission plays the manager's own authored level
  /// and scene settings instead of the chosen level, and a win opens no level. Shipped content
  /// sets it false.
  bool enableTesting = true;
  /// Companions are spawned, and how many.
  bool spawnCompanionAI = true;
  int companionNPCCount = 2;
  /// Kept for content; nothing depends on it.
  float enemyWalkRadius = 50.0f;
  /// Seconds of game time between the last wave's end and the complete screen (stretched by the
  /// slow motion that starts at the same moment).
  float waitTimeBeforeLevelCompelte = 1.0f;
  /// Real seconds of the slow motion started when the last wave ends.
  float levelCompleteSlowMoTime = 1.0f;
  /// Seconds of game time before the mission-start call.
  float missionStartSoundDelay = 1.0f;
  /// Look sensitivity: the touch look-stick input is multiplied by it every frame.
  float rotationSensitivity = 1.0f;
  /// Strafe factor: the speed limit while moving purely sideways is scaled by it every physics
  /// step.
  float strafeSpeed = 1.0f;
};

}  // namespace fieldops

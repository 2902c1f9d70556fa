/*
 * Reads the coins through the global manager's profile and formats clock times; nothing is kept
 * between calls.
 */
#include "app/host/readouts.h"

#include <cstdio>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"

namespace fieldops {

int CurrentCoins() {
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  const GlobalGameDataAsset* profile = manager != nullptr ? manager->globalData.get() : nullptr;
  return profile != nullptr ? profile->GetCurrentCoins() : -1;
}

std::string FormatClock(float seconds) {
  // Truncates instead of rounding: 125.9 becomes 125 and prints 2:05. NaN fails the comparison and
  // gives 0.
  const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", whole / 60, whole % 60);
  return buffer;
}

}  // namespace fieldops

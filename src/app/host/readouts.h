#pragma once
// What the front ends print of the game beside the screen model: the coins in the wallet and a
// clock as "m:ss".

#include <string>

namespace fieldops {

/// The profile's coins, or -1 without a game manager.
int CurrentCoins();
/// "m:ss"; a negative time reads 0:00.
std::string FormatClock(float seconds);

}  // namespace fieldops

#pragma once
// DailyReward: one day of the reward series. Day d of the series is entry d - 1 of the list.

#include <string>

#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"

namespace fieldops {

struct DailyReward {
  /// What is given: a currency ("Coins") or, for a weapon day, the weapon's name.
  std::string unit;
  /// How much of it; below 1 for a weapon day, which gives the weapon instead of an amount.
  int amount = 0;
  /// The picture shown on the day's tile and in the pop-up.
  Ref<Sprite> sprite;
};

}  // namespace fieldops

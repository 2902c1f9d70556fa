#pragma once
// What a press bought: the wallet and the armoury read before and after a press, and the
// difference told in a line ("bought: SCOUT unlocked for 1000 coins (Coins 200)"), so a person
// sees what the coins went on without comparing screens.

#include <string>
#include <vector>

namespace fieldops {

struct Holdings {
  int coins = -1;
  int grenades = 0;
  struct Gun {
    std::string name;
    bool locked = true;
    float damage = 0, force = 0, range = 0, fireRate = 0;
  };
  std::vector<Gun> guns;

  /// The profile and the weapon catalogue now; empty without a game manager.
  static Holdings Read();
};

/// "bought: ..." when coins went or something came; "earned N coins" for coins that came alone;
/// empty when nothing changed.
std::string DescribePurchase(const Holdings& before, const Holdings& after);

}  // namespace fieldops

/*
 * Works out what a purchase did by comparing two snapshots of coins, grenades and guns.
 * Holdings::Read copies the figures out of the game's global data, so a snapshot does not change
 * when the game does. DescribePurchase needs one taken before and one taken after, and turns their
 * differences into one line of text, empty when it finds nothing to tell.
 */
#include "app/terminal/purchase_note.h"

#include <cstdio>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"

namespace fieldops {

namespace {

std::string Figure(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

// Appends changed figures only: damage 10 to 12 and range 50 to 60 give "Damage 10 -> 12, Range 50
// -> 60".
void Stat(std::string& out, const char* caption, float before, float after) {
  if (before == after) return;
  out += std::string(out.empty() ? "" : ", ") + caption + " " + Figure(before) + " -> " + Figure(after);
}

}  // namespace

Holdings Holdings::Read() {
  Holdings holdings;
  GlobalGameManager* manager = GlobalGameManager::instance.get();
  if (manager == nullptr) return holdings;
  if (const GlobalGameDataAsset* profile = manager->globalData.get()) {
    holdings.coins = profile->GetCurrentCoins();
    holdings.grenades = profile->GetCurrentGrenades();
  }
  if (const WeaponDataAsset* catalogue = manager->weaponData.get()) {
    for (const auto& weapon : catalogue->weapons) {
      Gun gun;
      if (weapon) {
        gun.name = weapon->weaponName.value_or("weapon " + std::to_string(weapon->weaponID));
        gun.locked = weapon->locked;
        if (const auto& s = weapon->weaponUpgradeSettings) {
          gun.damage = s->damage;
          gun.force = s->force;
          gun.range = s->range;
          gun.fireRate = s->fireRate;
        }
      }
      // A null weapon still adds a default gun, which keeps list positions equal to those in the
      // catalogue.
      holdings.guns.push_back(std::move(gun));
    }
  }
  return holdings;
}

std::string DescribePurchase(const Holdings& before, const Holdings& after) {
  std::string what;
  auto add = [&what](const std::string& part) { what += (what.empty() ? "" : "; ") + part; };
  if (after.grenades > before.grenades) add(std::to_string(after.grenades - before.grenades) + " grenades");
  // Guns are paired by position, so lists of different lengths are not compared at all.
  if (before.guns.size() == after.guns.size()) {
    for (std::size_t i = 0; i < after.guns.size(); ++i) {
      const Holdings::Gun& was = before.guns[i];
      const Holdings::Gun& now = after.guns[i];
      if (was.locked && !now.locked) add(now.name + " unlocked");
      std::string stats;
      Stat(stats, "Damage", was.damage, now.damage);
      Stat(stats, "Force", was.force, now.force);
      Stat(stats, "Range", was.range, now.range);
      Stat(stats, "Fire rate", was.fireRate, now.fireRate);
      if (!stats.empty()) add(now.name + " upgraded: " + stats);
    }
  }
  // Positive when coins went down: 500 before and 350 after give 150, told as "for 150 coins
  // (Coins 350)".
  const int spent = before.coins - after.coins;
  // A negative count on either side makes the difference meaningless as a price, so only the items
  // are named.
  if (before.coins < 0 || after.coins < 0) return what.empty() ? std::string() : "bought: " + what;
  if (spent > 0) {
    return "bought: " + (what.empty() ? std::string("something") : what) + " for " + std::to_string(spent) +
           " coins (Coins " + std::to_string(after.coins) + ")";
  }
  // Coins did not fall here, so the items cost none; coins earned are told only when no item
  // changed.
  if (!what.empty()) return "got: " + what;
  if (spent < 0) return "earned " + std::to_string(-spent) + " coins (Coins " + std::to_string(after.coins) + ")";
  return {};
}

}  // namespace fieldops

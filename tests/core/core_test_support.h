#pragma once
// Shared pieces of the core tests: records with recognisable values, a fresh data folder per
// test, and a whole "game": an Engine, the three data assets and the game manager, built the
// way the content builds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/codec/save_records.h"
#include "support/data_folder.h"
#include "core/game_events.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/engine.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/storage.h"

namespace fieldops::testing {

inline LevelDetails MakeSection(int section, const std::string& name) {
  LevelDetails record;
  record.sectionName = name;
  record.levelID = section;
  record.sectionNum = section;
  record.totalUnlockedLevels = section == 0 ? 1 : 0;
  return record;
}

inline Weapon MakeWeapon(int position, bool isGrenade) {
  Weapon weapon;
  weapon.weaponID = position + 2;
  weapon.weaponName = isGrenade ? "GRENADES" : "GUN " + std::to_string(position);
  weapon.weaponDetails = "details " + std::to_string(position);
  weapon.locked = position != 0;
  weapon.isGrenade = isGrenade;
  WeaponUpgradeSettings settings;
  settings.damage = 10.0f + static_cast<float>(position);
  settings.maxFireRate = 12.0f;
  settings.price = position == 0 ? 0 : 1000 * position;
  weapon.weaponUpgradeSettings = settings;
  return weapon;
}

using testing::DataFolder;

/// Makes the next atomic write fail at its first step, as a full device would.
inline void FailNextWrite() {
  auto armed = std::make_shared<bool>(true);
  Storage::SetFaultHook([armed](WriteStep, const std::filesystem::path&) {
    const bool fail = *armed;
    *armed = false;
    return fail;
  });
}

/// The authored content of a small game: five sections, five weapons (position 3 is the
/// grenade pack), a profile with its defaults.
struct Content {
  GlobalGameDataAsset profile;
  LevelDataAsset levels;
  WeaponDataAsset weapons;

  Content() {
    for (int s = 0; s < 5; ++s) {
      levels.levels.push_back(std::make_shared<LevelDetails>(MakeSection(s, "SECTION " + std::to_string(s))));
    }
    for (int k = 0; k < 40; ++k) levels.enemiesToKillCount.push_back(3 + k);
    for (int k = 0; k < 5; ++k) weapons.weapons.push_back(std::make_shared<Weapon>(MakeWeapon(k, k == 3)));
  }
};

/// One run of the game: an Engine over the test's data folder, the content, and the game
/// manager on a scene object, as the first scene of the build places it. Destroying it ends the
/// run without a quit, as a killed process would.
class GameRun {
 public:
  explicit GameRun(bool start = true) {
    manager_ = &GameObject::Create("GlobalGameManager").AddComponent<GlobalGameManager>();
    manager_->levelData = &content.levels;
    manager_->weaponData = &content.weapons;
    manager_->globalData = &content.profile;
    if (start) engine.Step(1.0 / 60.0);
  }
  ~GameRun() { GameEvents::ClearAll(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  GlobalGameManager& manager() const { return *manager_; }

  Content content;
  Engine engine;

 private:
  GlobalGameManager* manager_ = nullptr;
};

}  // namespace fieldops::testing

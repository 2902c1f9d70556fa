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
#include "core/game_events.h"
#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/engine.h"
#include "engine/preference_store.h"
#include "engine/storage.h"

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

/// A fresh, empty persistent data folder for one test, made the engine's, removed afterwards.
class DataFolder {
 public:
  DataFolder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("fieldops-core-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    Storage::SetPersistentDataPath(path_.string());
  }
  ~DataFolder() {
    Storage::SetFaultHook({});
    Storage::SetKillPointHook({});
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool Has(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  std::vector<std::uint8_t> Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void CopyFixture(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files" / name,
                               path_ / name, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path_ / name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  /// Names of the folder's entries that start with `prefix`, sorted.
  std::vector<std::string> Entries(const std::string& prefix = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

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

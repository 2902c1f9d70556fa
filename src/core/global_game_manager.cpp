#include "core/global_game_manager.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_strings_container.h"
#include "core/save_file.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/preference_store.h"

namespace fieldops {

namespace {

constexpr std::array<std::string_view, 3> kSaveFileNames = {
    LevelDataAsset::kFileName, GlobalGameDataAsset::kFileName, WeaponDataAsset::kFileName};

}  // namespace

void GlobalGameManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    // A later load of the first scene brought a copy: the running instance stays as it is.
    isDuplicate_ = true;
    Destroy(&gameObject());
  }
  DontDestroyOnLoad(&gameObject());
}

void GlobalGameManager::Start() {
  if (isDuplicate_) return;
  LoadData();
  isAutoFiringEnabled = PreferenceStore::GetInt(GlobalStringsContainer::AUTOFIRE_PREF, 0) == 1;
}

void GlobalGameManager::OnApplicationPause(bool paused) {
  if (isDuplicate_ || !paused) return;
  SaveData();
}

void GlobalGameManager::OnApplicationQuit() {
  if (isDuplicate_) return;
  SaveData();
}

namespace {

// Where `record` sits in `list`, if it is one of the list's own records.
template <class T>
std::optional<std::size_t> PositionIn(const std::vector<std::shared_ptr<T>>& list,
                                      const std::shared_ptr<T>& record) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (record != nullptr && list[i] == record) return i;
  }
  return std::nullopt;
}

}  // namespace

void GlobalGameManager::LoadData() {
  SaveFile::RecoverInterruptedCommit(kSaveFileNames);
  // A load replaces the catalogues' lists. When the content wired a choice to one of their
  // records, it follows to the record that took that place, so it stays the catalogue's own
  // record and its changes are still saved.
  const auto chosenSection = levelData ? PositionIn(levelData->levels, levelDetails) : std::nullopt;
  const auto chosenWeapon = weaponData ? PositionIn(weaponData->weapons, equippedWeapon) : std::nullopt;

  // Each store logs and sets aside a file it cannot decode and keeps its authored values, so
  // one damaged file does not cost the progress kept in the other two.
  if (LevelDataAsset* levels = levelData.get()) levels->LoadData();
  if (GlobalGameDataAsset* profile = globalData.get()) profile->LoadData();
  if (WeaponDataAsset* weapons = weaponData.get()) weapons->LoadData();

  if (chosenSection && *chosenSection < levelData->levels.size()) {
    levelDetails = levelData->levels[*chosenSection];
  }
  if (chosenWeapon && *chosenWeapon < weaponData->weapons.size()) {
    equippedWeapon = weaponData->weapons[*chosenWeapon];
  }
}

void GlobalGameManager::SaveData() {
  // Every file is encoded before the first byte reaches storage; a store that cannot be
  // encoded keeps its previous file and the others are still saved.
  struct Part {
    SaveFile* file = nullptr;
    std::vector<std::uint8_t> bytes;
  };
  std::array<Part, 3> parts;
  std::size_t count = 0;
  auto encode = [&](auto* store) {
    if (store == nullptr) return;
    auto bytes = EncodeStore(*store);
    if (!bytes) return;
    parts[count].bytes = std::move(*bytes);
    parts[count].file = &store->saveFile();
    ++count;
  };
  encode(levelData.get());
  encode(globalData.get());
  encode(weaponData.get());

  std::vector<SaveFile::Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back({parts[i].file, parts[i].bytes});
  SaveFile::CommitAll(entries);
}

}  // namespace fieldops

#include "core/global_game_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/save_record_codec.h"
#include "core/global_strings_container.h"
#include "core/save_file.h"
#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/storage.h"

namespace fieldops {

namespace {

// Whether bytes decode as the file's kind: a journal entry that does not never replaces a file.
template <class... Roots>
bool DecodesAs(std::span<const std::uint8_t> bytes, std::string& error) {
  try {
    std::size_t position = 0;
    (SaveRecordCodec::Deserialize<Roots>(bytes, position), ...);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

const std::array<SaveFile::JournalFile, 4> kJournalFiles = {{
    {LevelDataAsset::kFileName, DecodesAs<LevelList>},
    {GlobalGameDataAsset::kFileName, DecodesAs<SettingsValues, std::int32_t, std::int32_t, std::int32_t>},
    {WeaponDataAsset::kFileName, DecodesAs<WeaponList>},
    {PreferenceStore::kFileName, PreferenceStore::Check},
}};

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

std::span<const SaveFile::JournalFile> GlobalGameManager::JournalFiles() { return kJournalFiles; }

void GlobalGameManager::Start() {
  if (isDuplicate_) return;
  LoadData();
  isAutoFiringEnabled = PreferenceStore::GetInt(GlobalStringsContainer::AUTOFIRE_PREF, 0) == 1;
  // From now on a preference flush is a save of the whole set.
  PreferenceStore::SetCommitter([self = Ref<GlobalGameManager>(this)] {
    if (GlobalGameManager* manager = self.get()) return manager->SaveData();
    return PreferenceStore::WriteFile();
  });
}

void GlobalGameManager::OnDestroy() {
  if (isDuplicate_) return;
  PreferenceStore::SetCommitter({});
}

void GlobalGameManager::OnApplicationPause(bool paused) {
  if (isDuplicate_ || !paused) return;
  // A pause right after a mission's end has nothing new to write: no second flush of the set.
  skipUnchanged_ = true;
  SaveData();
  skipUnchanged_ = false;
}

void GlobalGameManager::OnApplicationQuit() {
  if (isDuplicate_) return;
  SaveData();
  SaveFile::SettleCommits();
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
  SaveFile::RecoverInterruptedCommit(kJournalFiles);
  loaded_ = true;
  // A load replaces the catalogues' lists. When the content wired a choice to one of their
  // records, it follows to the record that took that place, so it stays the catalogue's own
  // record and its changes are still saved.
  const auto chosenSection = levelData ? PositionIn(levelData->levels, levelDetails) : std::nullopt;
  const auto chosenWeapon = weaponData ? PositionIn(weaponData->weapons, equippedWeapon) : std::nullopt;

  // Each store logs and sets aside a file it cannot decode and keeps its authored values, so
  // one damaged file does not cost the progress kept in the other two.
  const std::size_t authoredSections = levelData ? levelData->levels.size() : 0;
  if (LevelDataAsset* levels = levelData.get()) levels->LoadData();
  if (GlobalGameDataAsset* profile = globalData.get()) profile->LoadData();
  if (WeaponDataAsset* weapons = weaponData.get()) weapons->LoadData();
  CheckLoadedNumbers(authoredSections);

  if (chosenSection && *chosenSection < levelData->levels.size()) {
    levelDetails = levelData->levels[*chosenSection];
  }
  if (chosenWeapon && *chosenWeapon < weaponData->weapons.size()) {
    equippedWeapon = weaponData->weapons[*chosenWeapon];
  }
  // A weapon file from before fire rates were shots per second was converted as it loaded; the
  // conversion is committed at once, as a save, so the files hold it from this start on.
  if (WeaponDataAsset* weapons = weaponData.get(); weapons != nullptr && weapons->TakeFireRateConversion()) {
    SaveData();
  }
}

void GlobalGameManager::CheckLoadedNumbers(std::size_t authoredSections) {
  // Numbers from the files that index the catalogue: one outside it (an edited or damaged file,
  // or content that has fewer sections now) is brought inside and said, never used as it is.
  GlobalGameDataAsset* profile = globalData.get();
  if (profile != nullptr && authoredSections > 0 &&
      (profile->currentSelectedSection < 0 ||
       static_cast<std::size_t>(profile->currentSelectedSection) >= authoredSections)) {
    Debug::LogWarning(std::string(GlobalGameDataAsset::kFileName) + ": the chosen section " +
                      std::to_string(profile->currentSelectedSection) + " is not in the catalogue of " +
                      std::to_string(authoredSections) + "; section 0 is chosen");
    profile->currentSelectedSection = 0;
  }
  LevelDataAsset* levels = levelData.get();
  if (levels == nullptr) return;
  const int levelCount = static_cast<int>(levels->enemiesToKillCount.size());
  const int most = profile != nullptr ? profile->totalLevelsPerSection : levelCount;
  for (const std::shared_ptr<LevelDetails>& record : levels->levels) {
    if (record == nullptr) continue;
    if (levelCount > 0 && (record->levelNum < 0 || record->levelNum >= levelCount)) {
      Debug::LogWarning(std::string(LevelDataAsset::kFileName) + ": section " + std::to_string(record->sectionNum) +
                        " has the level " + std::to_string(record->levelNum) + ", outside its " +
                        std::to_string(levelCount) + "; level 0 is used");
      record->levelNum = 0;
    }
    if (record->totalUnlockedLevels < 0 || record->totalUnlockedLevels > most) {
      const int clamped = std::clamp(record->totalUnlockedLevels, 0, most);
      Debug::LogWarning(std::string(LevelDataAsset::kFileName) + ": section " + std::to_string(record->sectionNum) +
                        " has " + std::to_string(record->totalUnlockedLevels) + " levels open; read as " +
                        std::to_string(clamped));
      record->totalUnlockedLevels = clamped;
    }
  }
}

bool GlobalGameManager::SaveData() {
  if (!loaded_) return false;
  // Every file is encoded before the first byte reaches storage. A store that cannot be encoded
  // stops the whole commit: a save of the others alone would be a mix.
  struct Part {
    SaveFile* file = nullptr;
    std::vector<std::uint8_t> bytes;
  };
  std::array<Part, 4> parts;
  std::size_t count = 0;
  bool whole = true;
  auto encode = [&](auto* store) {
    if (store == nullptr) return;
    auto bytes = EncodeStore(*store);
    if (!bytes) {
      whole = false;
      return;
    }
    parts[count].bytes = std::move(*bytes);
    parts[count].file = &store->saveFile();
    ++count;
  };
  encode(levelData.get());
  encode(globalData.get());
  encode(weaponData.get());
  if (!whole) {
    Storage::NoteFailedSave("a store could not be encoded; nothing saved, the previous save stays");
    return false;
  }
  if (!PreferenceStore::CanSave()) {
    const std::string message = std::string(PreferenceStore::kFileName) +
                                ": the damaged file in its place could not be set aside; nothing saved";
    Storage::NoteFailedSave(message);
    Debug::LogError(message);
    return false;
  }
  static SaveFile preferenceFile{PreferenceStore::kFileName};
  const std::string preferences = PreferenceStore::Serialize();
  parts[count].bytes.assign(preferences.begin(), preferences.end());
  parts[count].file = &preferenceFile;
  ++count;

  bool unchanged = lastCommit_.size() == count;
  for (std::size_t i = 0; unchanged && i < count; ++i) unchanged = lastCommit_[i] == parts[i].bytes;
  if (unchanged && skipUnchanged_) return true;

  std::vector<SaveFile::Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) entries.push_back({parts[i].file, parts[i].bytes});
  lastCommit_.clear();
  if (!SaveFile::CommitAll(entries)) return false;
  PreferenceStore::MarkCommitted();
  for (std::size_t i = 0; i < count; ++i) lastCommit_.push_back(std::move(parts[i].bytes));
  return true;
}

GlobalGameDataAsset* GlobalGameManager::Profile() {
  GlobalGameManager* manager = instance.get();
  return manager != nullptr ? manager->globalData.get() : nullptr;
}

LevelDataAsset* GlobalGameManager::LevelCatalogue() {
  GlobalGameManager* manager = instance.get();
  return manager != nullptr ? manager->levelData.get() : nullptr;
}

WeaponDataAsset* GlobalGameManager::WeaponCatalogue() {
  GlobalGameManager* manager = instance.get();
  return manager != nullptr ? manager->weaponData.get() : nullptr;
}

}  // namespace fieldops

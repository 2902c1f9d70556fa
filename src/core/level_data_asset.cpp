/*
 * Keeps the list of section records and the kill-target table in step with one save file. A
 * record's position in the list is its section number, in memory and in the file alike, so
 * lookups, saving and merging all depend on the order staying intact. Loading passes the file's
 * bytes through the decoder, which builds a merged list and swaps it in only once it is complete;
 * saving encodes that list followed by the surplus records set aside at the last load. The unlock
 * switch and the level total come from the profile, reached through the live game manager.
 */
#include "core/level_data_asset.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/codec/save_record_codec.h"
#include "core/core_views.h"
#include "core/global_game_manager.h"
#include "core/wave_plan.h"
#include "engine/debug.h"

namespace fieldops {

namespace {

// The profile's switches reach the catalogue through the game manager, as for every Part.

}  // namespace

std::string LevelDataAsset::SectionName(int secNumber) const {
  // The sign is tested before the cast, since a negative number turned into size_t would become a
  // huge index. An empty slot counts as a missing section.
  if (secNumber < 0 || static_cast<std::size_t>(secNumber) >= levels.size() ||
      levels[static_cast<std::size_t>(secNumber)] == nullptr) {
    throw std::out_of_range("LevelDataAsset.SectionName: no section " + std::to_string(secNumber) +
                            " (the catalogue has " + std::to_string(levels.size()) + ")");
  }
  return levels[static_cast<std::size_t>(secNumber)]->sectionName.value_or(std::string());
}

// Both numbers are checked before the first write, so a throw leaves the record as it was. The
// record is changed in place, so everyone who shares it sees the new counts.
void LevelDataAsset::UpdateLevelData(int currentSectionNumber, int levelNum) {
  if (currentSectionNumber < 0 || static_cast<std::size_t>(currentSectionNumber) >= levels.size() ||
      levels[static_cast<std::size_t>(currentSectionNumber)] == nullptr) {
    throw std::out_of_range("LevelDataAsset.UpdateLevelData: no section " +
                            std::to_string(currentSectionNumber) + " (the catalogue has " +
                            std::to_string(levels.size()) + ")");
  }
  if (levelNum < 0 || static_cast<std::size_t>(levelNum) >= enemiesToKillCount.size()) {
    throw std::out_of_range("LevelDataAsset.UpdateLevelData: no kill target for level " +
                            std::to_string(levelNum) + " (the table has " +
                            std::to_string(enemiesToKillCount.size()) + ")");
  }
  LevelDetails& record = *levels[static_cast<std::size_t>(currentSectionNumber)];
  record.totalEnemiesToKill = enemiesToKillCount[static_cast<std::size_t>(levelNum)];
  record.enemiesToSpawnAtLevelStart = FirstWaveOf(record.totalEnemiesToKill);
  record.enemiesLeft = record.totalEnemiesToKill;
  record.levelNum = levelNum;
}

void LevelDataAsset::LoadData() {
  const SaveFile::LoadResult result =
      file_.Load([this](std::span<const std::uint8_t> data) { DeserializeSave(data); });
  // Only a failed load stops here. A missing file goes on, so a first run without a save still
  // gets the unlock switch.
  if (result == SaveFile::LoadResult::Failed) return;
  const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile != nullptr && profile->unlockAllLevelsByDefault) UnlockAllLevels();
}

void LevelDataAsset::UnlockAllLevels() {
  const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr) {
    Debug::LogError("LevelDataAsset.UnlockAllLevels: no profile (GlobalGameManager.instance.globalData)"
                    " to take totalLevelsPerSection from; nothing opened");
    return;
  }
  for (const std::shared_ptr<LevelDetails>& record : levels) {
    // This assigns the total rather than raising to it, so a larger count would come down to it.
    if (record != nullptr) record->totalUnlockedLevels = profile->totalLevelsPerSection;
  }
  if (ILevelSelectionView* view = FindObjectOfType<ILevelSelectionView>()) view->RefreshView();
}

void LevelDataAsset::SaveData() {
  // When encoding yields no bytes, the existing file is not touched.
  if (const auto bytes = EncodeStore(*this)) file_.Save(*bytes);
}

void LevelDataAsset::ClearData() {
  sectionsBeyondContent.clear();  // a reset starts over everywhere
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] == nullptr) continue;
    LevelDetails& record = *levels[i];
    record.enemiesToSpawnAtLevelStart = 1;
    record.totalEnemiesToKill = 2;
    record.enemiesLeft = 2;
    record.levelNum = 0;
    if (i == 0) {
      record.totalUnlockedLevels = 1;
    } else {
      // Later sections start closed, and their required level grows by 5 per section: section 3
      // needs 15. Section 0 keeps the requirement it has.
      record.totalUnlockedLevels = 0;
      record.xpLevelRequired = static_cast<int>(5 * i);
    }
  }
  // 1, 2, 3, 3, 4, 4, 5, 5, ...
  for (std::size_t k = 0; k < enemiesToKillCount.size(); ++k) {
    // Integer division makes pairs: k = 4 and k = 5 both give 4. The halved form would give 2 for
    // k = 0 as well as k = 1, hence the separate branch.
    enemiesToKillCount[k] = static_cast<int>(k < 2 ? k + 1 : k / 2 + 2);
  }
}

void LevelDataAsset::SerializeSave(std::vector<std::uint8_t>& out) const {
  // A gap cannot simply be skipped, because every later record would move down one section at the
  // next load. The check runs before anything is appended to `out`.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] == nullptr) {
      throw std::invalid_argument(std::string(kFileName) + ": section " + std::to_string(i) +
                                  " has no record; nothing written");
    }
  }
  if (sectionsBeyondContent.empty()) {
    SaveRecordCodec::Serialize(out, levels);
    return;
  }
  // Copies the pointers only, so `levels` itself does not grow by the surplus records.
  std::vector<std::shared_ptr<LevelDetails>> all = levels;
  all.insert(all.end(), sectionsBeyondContent.begin(), sectionsBeyondContent.end());
  SaveRecordCodec::Serialize(out, all);
}

void LevelDataAsset::DeserializeSave(std::span<const std::uint8_t> data) {
  // Cleared before decoding, so a throw below leaves it empty while `levels` is still untouched.
  loadedLevels.clear();
  std::size_t position = 0;
  LevelList saved = SaveRecordCodec::Deserialize<LevelList>(data, position);
  if (position < data.size()) {
    Debug::LogWarning(std::string(kFileName) + ": " + std::to_string(data.size() - position) +
                      " bytes after the level list ignored");
  }
  std::vector<std::shared_ptr<LevelDetails>> merged;
  std::vector<std::shared_ptr<LevelDetails>> beyond;
  merged.reserve(levels.size());
  for (LevelDetails& record : saved.items) {
    // The first records fill the authored places and the rest are surplus: with 3 authored
    // sections and 5 saved ones, 3 are merged and 2 go beyond.
    auto& into = merged.size() < levels.size() ? merged : beyond;
    into.push_back(std::make_shared<LevelDetails>(std::move(record)));
  }
  if (!beyond.empty()) {
    Debug::LogWarning(std::string(kFileName) + ": " + std::to_string(beyond.size()) +
                      " saved sections beyond the " + std::to_string(levels.size()) +
                      " this build has are kept in the file but not offered");
  }
  // Sections authored after the file was written come from the authored list, as the very
  // records.
  for (std::size_t i = merged.size(); i < levels.size(); ++i) merged.push_back(levels[i]);
  // Has to be copied before the move on the next line empties `merged`.
  loadedLevels = merged;
  levels = std::move(merged);
  sectionsBeyondContent = std::move(beyond);
}

}  // namespace fieldops

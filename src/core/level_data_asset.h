#pragma once
// LevelDataAsset: the level catalogue. One LevelDetails record per map section (entry s is
// section s), which carries the section's authored attributes, how many of its levels are open
// and the level chosen in it with that level's enemy counts; and the authored table of kill
// targets by level number, the same for every section. Saved in "LevelDetailsFile.file" as one
// level-list message.
//
// Records are shared, never copied: the game manager's and the mission's `levelDetails` are the
// catalogue's own record, so their changes are saved with the catalogue. A load replaces the
// list, but a record taken earlier stays alive (it is held by shared_ptr), it just is no longer
// the catalogue's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/save_records.h"
#include "core/save_file.h"
#include "engine/objects/object.h"

namespace fieldops {

class LevelDataAsset final : public Object {
 public:
  static constexpr std::string_view kFileName = "LevelDetailsFile.file";

  explicit LevelDataAsset(std::string_view name = "LevelDataAsset") : Object(name) {}
  LevelDataAsset(const LevelDataAsset&) = delete;
  LevelDataAsset& operator=(const LevelDataAsset&) = delete;

  /// The catalogue, authored; after a load the merged list (saved records first, then the
  /// authored records of sections the file did not know yet). It never grows past the authored
  /// sections: a section without content (no map, no enemies) is not one to be offered.
  std::vector<std::shared_ptr<LevelDetails>> levels;
  /// Saved records of sections beyond the authored ones (a file from a build with more maps).
  /// Not offered, but written back after `levels`, so such progress outlives this build.
  std::vector<std::shared_ptr<LevelDetails>> sectionsBeyondContent;
  /// The list read from the level file. After a successful load it holds the same records as
  /// `levels`; after a failed one it is empty.
  std::vector<std::shared_ptr<LevelDetails>> loadedLevels;
  /// Authored: entry k is the kill target of level k (from 0) in every section.
  std::vector<int> enemiesToKillCount;

  /// The name of section `secNumber` (empty when the record has none). Throws std::out_of_range
  /// for a section outside the catalogue.
  std::string SectionName(int secNumber) const;
  /// Chooses level `levelNum` of section `currentSectionNumber` and sets that level's enemy
  /// counts in the section's record. Throws std::out_of_range, changing nothing, when either
  /// number is outside the lists.
  void UpdateLevelData(int currentSectionNumber, int levelNum);

  /// Reads the level file when it exists and merges it with the authored list, then applies
  /// the profile's unlock switch. A file that does not decode is set aside and the authored
  /// list stays (the switch is then not applied).
  void LoadData();
  /// Opens every level of every section (up to the profile's totalLevelsPerSection) and
  /// refreshes the level selection of the current scene, when it has one.
  void UnlockAllLevels();
  /// Writes the level file anew, atomically.
  void SaveData();
  /// Resets progress, the chosen levels and the kill-target table in memory; writes nothing.
  void ClearData();

  /// The level file's bytes: one level-list message appended to `out`.
  void SerializeSave(std::vector<std::uint8_t>& out) const;
  /// Reads the level file's bytes and merges them into `levels` (see LoadData). Throws
  /// CodecError when the data is not one level-list message; then `levels` is unchanged and
  /// `loadedLevels` is empty.
  void DeserializeSave(std::span<const std::uint8_t> data);

  /// The store's file, for the game manager's commit of all three.
  SaveFile& saveFile() { return file_; }

 private:
  SaveFile file_{kFileName};
};

}  // namespace fieldops

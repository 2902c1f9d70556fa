#pragma once
// GlobalGameDataAsset: the player profile. One data asset that holds both authored
// configuration (testing switches, per-section scene settings and pictures, the level
// selection's templates, the drop templates) and the player's saved state (settings, coins,
// grenades, the selected section), which lives in "GlobalDataFile.file".
//
// The profile file is four messages back to back: the settings record, then coins, grenades and
// the selected section as 32-bit integer messages.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/codec/save_records.h"
#include "core/save_file.h"
#include "core/scene_settings.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"

namespace fieldops {

class GlobalGameDataAsset final : public Object {
 public:
  static constexpr std::string_view kFileName = "GlobalDataFile.file";

  explicit GlobalGameDataAsset(std::string_view name = "GlobalGameDataAsset") : Object(name) {}
  GlobalGameDataAsset(const GlobalGameDataAsset&) = delete;
  GlobalGameDataAsset& operator=(const GlobalGameDataAsset&) = delete;

  // --- Authored (never saved) ---

  /// Testing switch: the weapon catalogue unlocks every gun after each load.
  bool unlockAllWeaponsByDefault = false;
  /// Testing switch: the level catalogue opens every level of every section after each load.
  bool unlockAllLevelsByDefault = false;
  /// One entry per section, indexed by section number.
  std::vector<SceneSettings> sceneSettings;

  // --- Saved ---

  /// The sound and control settings. A load replaces the whole record (fields its message does
  /// not carry read zero), but the record stays this member, so whoever holds a pointer to it
  /// keeps seeing the live values.
  SettingsValues settingsValues;

  // --- Authored (never saved) ---

  /// No behaviour depends on it.
  bool loadLevelSelectionByDefault = false;
  /// The picture of each section, by section number.
  std::vector<Ref<Sprite>> sectionSprites;
  /// The locked picture of each section, by section number.
  std::vector<Ref<Sprite>> sectionLockedSprites;
  /// Card backgrounds of an open and of a closed section.
  Ref<Sprite> unlockMapCard;
  Ref<Sprite> lockedMapCard;
  /// The number of level buttons, and the most levels a section can have open.
  int totalLevelsPerSection = 40;
  /// Template of a section card (the level selection instantiates it).
  Ref<GameObject> sectoinItem;
  /// Template of a level button.
  Ref<GameObject> levelItem;
  /// No behaviour depends on it: the weapon carried into a mission is the game manager's.
  Weapon equippedWeapon;

  // --- Saved ---

  /// No lower or upper bound: spenders test the balance first.
  int coins = 0;
  /// Nothing in the game lowers it; a mission hands the count to its grenade weapon.
  int grenades = 10;
  /// The section last selected in the level selection.
  int currentSelectedSection = 0;

  // --- Authored (never saved) ---

  /// The drop templates; the chance of each kind is its share of the entries.
  std::vector<Ref<GameObject>> Pickups;

  // --- Operations ---

  /// Reads the profile file when it exists; a missing file keeps every value as it is (the first
  /// start). A file that does not decode is set aside (see SaveFile) after the messages before
  /// the fault have been taken.
  void LoadData();
  /// Writes the profile file anew, atomically: a failed save leaves the old file whole.
  void SaveData();
  /// Resets the saved fields in memory to their start values; writes nothing.
  void ClearData();

  /// Adds a signed amount (saturating at the limits of int) and refreshes the coin display of
  /// the current scene, when it has one.
  void AddToCoins(int coinsToAdd);
  /// Adds a signed amount, saturating at the limits of int.
  void AddToGrenades(int grenadesToAdd);
  /// Whether `count` more grenades fit whole under that limit: a purchase checks it before it
  /// charges, so a pack is never paid for in full and added in part.
  bool GrenadesFit(int count) const;
  int GetCurrentCoins() const { return coins; }
  int GetCurrentGrenades() const { return grenades; }

  /// The profile file's bytes: the four messages appended to `out`.
  void SerializeSave(std::vector<std::uint8_t>& out) const;
  /// Takes the four messages of `data` in order, assigning each right after reading it, so a
  /// fault leaves the values before it taken and the rest unchanged. Throws CodecError at the
  /// first message that is missing or does not decode (or has another root).
  void DeserializeSave(std::span<const std::uint8_t> data);

  /// The store's file, for the game manager's commit of all three.
  SaveFile& saveFile() { return file_; }

 private:
  SaveFile file_{kFileName};
};

}  // namespace fieldops

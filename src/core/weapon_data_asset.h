#pragma once
// WeaponDataAsset: the weapon catalogue, in the order the weapon selection shows it, with a
// picture per weapon. Saved in "WeaponDetailsFile.file" as one weapon-list message (each
// weapon followed by its upgrade record). Fire rates are shots per second; a file from before
// that is converted as it loads (see fire_rate_conversion.h).
//
// Records are shared, never copied: the game manager's `equippedWeapon` is one of the
// catalogue's records, so unlocks and upgrades made through it are saved with the catalogue.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codec/save_records.h"
#include "core/save_file.h"
#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"

namespace fieldops {

class WeaponDataAsset final : public Object {
 public:
  static constexpr std::string_view kFileName = "WeaponDetailsFile.file";

  explicit WeaponDataAsset(std::string_view name = "WeaponDataAsset") : Object(name) {}
  WeaponDataAsset(const WeaponDataAsset&) = delete;
  WeaponDataAsset& operator=(const WeaponDataAsset&) = delete;

  /// The catalogue, authored; a load replaces it whole with the saved list.
  std::vector<std::shared_ptr<Weapon>> weapons;
  /// Entry k is the picture of catalogue weapon k.
  std::vector<Ref<Sprite>> weaponSprites;

  /// Reads the weapon file when it exists (the saved list replaces the authored one, newer
  /// authored weapons included), then applies the profile's unlock switch. A file that does
  /// not decode is set aside and the authored list stays (the switch is then not applied).
  void LoadData();
  /// Unlocks every weapon that is not the grenade pack and refreshes the weapon selection of
  /// the current scene, when it has one.
  void UnlockAllWeapons();
  /// Writes the weapon file anew, atomically.
  void SaveData();
  /// Resets slot numbers, lock states and prices in memory; writes nothing.
  void ClearData();

  /// The weapon file's bytes: one weapon-list message appended to `out`.
  void SerializeSave(std::vector<std::uint8_t>& out) const;
  /// Replaces `weapons` with the list in `data`, converting the fire rates of a file written
  /// before they were shots per second. Throws CodecError, changing nothing, when the data is
  /// not one weapon-list message.
  void DeserializeSave(std::span<const std::uint8_t> data);
  /// True once after a load converted the fire rates: the caller commits the converted
  /// catalogue, so the file holds shots per second from then on.
  bool TakeFireRateConversion() { return std::exchange(fireRatesConverted_, false); }

  /// The store's file, for the game manager's commit of all three.
  SaveFile& saveFile() { return file_; }

 private:
  SaveFile file_{kFileName};
  bool fireRatesConverted_ = false;
};

}  // namespace fieldops

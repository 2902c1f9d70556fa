/*
 * Moves the weapon catalogue between memory and its file, leaving reading, setting aside and
 * atomic writing to the file object. A load decodes into a temporary list, converts old fire rates
 * with the help of the catalogue still in place, corrects prices and only then swaps the new list
 * in; the unlock switch comes last, so it acts on the loaded records. A save encodes everything in
 * memory before storage is touched.
 */
#include "core/weapon_data_asset.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <initializer_list>

#include "core/codec/save_record_codec.h"
#include "core/core_views.h"
#include "core/fire_rate_conversion.h"
#include "core/global_game_manager.h"
#include "engine/debug.h"

namespace fieldops {

namespace {


}  // namespace

void WeaponDataAsset::LoadData() {
  const SaveFile::LoadResult result =
      file_.Load([this](std::span<const std::uint8_t> data) { DeserializeSave(data); });
  // A missing file goes on to the unlock switch like a loaded one; only a failed read stops here.
  if (result == SaveFile::LoadResult::Failed) return;
  const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile != nullptr && profile->unlockAllWeaponsByDefault) UnlockAllWeapons();
}

void WeaponDataAsset::UnlockAllWeapons() {
  for (const std::shared_ptr<Weapon>& weapon : weapons) {
    if (weapon != nullptr && !weapon->isGrenade) weapon->locked = false;
  }
  if (IWeaponSelectionView* view = FindObjectOfType<IWeaponSelectionView>()) view->RefreshView();
}

void WeaponDataAsset::SaveData() {
  // A null catalogue entry makes SerializeSave throw; EncodeStore logs that and returns nothing,
  // so the old file stays.
  if (const auto bytes = EncodeStore(*this)) file_.Save(*bytes);
}

void WeaponDataAsset::ClearData() {
  for (std::size_t k = 0; k < weapons.size(); ++k) {
    if (weapons[k] == nullptr) continue;
    Weapon& weapon = *weapons[k];
    // Slot numbers start at 2: position 0 gets 2 and position 3 gets 5. This runs before the skip
    // below, so the first weapon is renumbered too.
    weapon.weaponID = static_cast<int>(k + 2);
    // Position 0 keeps its lock state and price, so the first weapon stays available.
    if (k == 0) continue;
    weapon.locked = true;
    if (weapon.weaponUpgradeSettings.has_value()) {
      // The price follows the position, so a weapon at position 4 costs 4000, while a grenade
      // costs 3000 wherever it stands.
      weapon.weaponUpgradeSettings->price = weapon.isGrenade ? 3000 : static_cast<int>(1000 * k);
    }
  }
}

void WeaponDataAsset::SerializeSave(std::vector<std::uint8_t>& out) const {
  for (std::size_t k = 0; k < weapons.size(); ++k) {
    if (weapons[k] == nullptr) {
      throw std::invalid_argument(std::string(kFileName) + ": catalogue position " +
                                  std::to_string(k) + " has no weapon; nothing written");
    }
  }
  SaveRecordCodec::Serialize(out, weapons, ListShape{std::nullopt, kShotsPerSecondListVersion});
}

void WeaponDataAsset::DeserializeSave(std::span<const std::uint8_t> data) {
  std::size_t position = 0;
  WeaponList saved = SaveRecordCodec::Deserialize<WeaponList>(data, position);
  if (position < data.size()) {
    Debug::LogWarning(std::string(kFileName) + ": " + std::to_string(data.size() - position) +
                      " bytes after the weapon list ignored");
  }
  if (saved.version != kShotsPerSecondListVersion) {
    // Must run before `weapons` is replaced below, since the conversion is also given the current
    // catalogue.
    ConvertFireRatesToShotsPerSecond(saved.items, weapons);
    fireRatesConverted_ = true;
  }
  // The saved list replaces the authored one whole: weapons authored after the file was written
  // are not added.
  std::vector<std::shared_ptr<Weapon>> loaded;
  loaded.reserve(saved.items.size());
  for (Weapon& weapon : saved.items) {
    // A negative price would pay the player for buying: read as free, and said.
    if (weapon.weaponUpgradeSettings.has_value()) {
      for (auto [field, name] : {std::pair{&weapon.weaponUpgradeSettings->price, "price"},
                                 std::pair{&weapon.weaponUpgradeSettings->upgradePrice, "upgradePrice"}}) {
        if (*field >= 0) continue;
        Debug::LogWarning(std::string(kFileName) + ": weapon " + std::to_string(weapon.weaponID) + " has the " + name +
                          " " + std::to_string(*field) + "; read as 0");
        *field = 0;
      }
    }
    loaded.push_back(std::make_shared<Weapon>(std::move(weapon)));
  }
  // The swap installs newly made records, so a pointer taken from the catalogue before the load
  // refers to an old record that later saves no longer include.
  weapons = std::move(loaded);
}

}  // namespace fieldops

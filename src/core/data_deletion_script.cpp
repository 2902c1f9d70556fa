#include "core/data_deletion_script.h"

#include <string_view>

#include "core/save_file.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"

namespace fieldops {

void DataDeletionScript::ClearData() {
  // Flushed at once, like the file deletions below: a reset cut short by a crash must not
  // leave the preferences of the game it erased.
  PreferenceStore::DeleteAll();
  PreferenceStore::WriteFile();

  // In this order. A store whose reference is missing still loses its file: the reset is about
  // the saved game, and a left-over file would bring that store's progress back at the next start.
  auto deleteFile = [](auto* store, std::string_view name) {
    if (store != nullptr) {
      store->saveFile().Delete();
    } else {
      SaveFile(name).Delete();
    }
  };
  deleteFile(levelData.get(), LevelDataAsset::kFileName);
  deleteFile(globalData.get(), GlobalGameDataAsset::kFileName);
  deleteFile(weaponData.get(), WeaponDataAsset::kFileName);
  SaveFile::DeleteJournal();

  if (LevelDataAsset* levels = levelData.get()) {
    levels->ClearData();
  } else {
    Debug::LogError("DataDeletionScript.ClearData: levelData is not set; the level catalogue is not reset");
  }
  if (GlobalGameDataAsset* profile = globalData.get()) {
    profile->ClearData();
  } else {
    Debug::LogError("DataDeletionScript.ClearData: globalData is not set; the profile is not reset");
  }
  if (WeaponDataAsset* weapons = weaponData.get()) {
    weapons->ClearData();
  } else {
    Debug::LogError("DataDeletionScript.ClearData: weaponData is not set; the weapon catalogue is not reset");
  }
}

}  // namespace fieldops

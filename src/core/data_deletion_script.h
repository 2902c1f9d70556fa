#pragma once
// DataDeletionScript: the reset control. It wipes the preference store, deletes the three save
// files and resets the three data assets in memory. The reset writes nothing: its values reach
// the save files at the next pause or quit, and a run that ends without one starts next time
// from the authored values.

#include "core/global_game_data_asset.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class DataDeletionScript final : public Component {
 public:
  /// The same three data assets the game manager holds; the content must set all three.
  Ref<LevelDataAsset> levelData;
  Ref<GlobalGameDataAsset> globalData;
  Ref<WeaponDataAsset> weaponData;

  DataDeletionScript() = default;
  DataDeletionScript(const DataDeletionScript&) = default;

  /// Bound to a control in the content; nothing in code calls it.
  void ClearData();
};

}  // namespace fieldops

#pragma once
// GlobalGameManager: the one object that lives through the whole run. It holds the three data
// assets of the saved game and the choices that carry the player from the menus into a mission
// (the chosen section's record, the weapon to carry, the auto-fire switch). It loads the save
// files on its first frame and writes them whenever the application is paused or quits; nothing
// else saves, so what is earned between two pauses lives only in memory.
//
// The three files are written as one commit (see SaveFile::CommitAll): a start after the
// process was killed in the middle of a save finds either the whole previous save or the whole
// new one, never a mix such as coins already spent on an unlock the weapon file does not have.

#include <memory>

#include "core/codec/save_records.h"
#include "core/global_game_data_asset.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/component.h"
#include "engine/object.h"

namespace fieldops {

class GlobalGameManager final : public Component {
 public:
  /// The live instance; empty until the first one is created, and again once it is destroyed.
  static inline Ref<GlobalGameManager> instance;

  /// Authored references to the shared data assets; an empty one is skipped in loading and
  /// saving.
  Ref<LevelDataAsset> levelData;
  Ref<WeaponDataAsset> weaponData;
  Ref<GlobalGameDataAsset> globalData;
  /// Auto-fire: from the preference "isAutoFire" on the first frame (on only for 1), toggled by
  /// the mission's "AutoFire" button. The shooter kit reads it every frame.
  bool isAutoFiringEnabled = false;
  /// The chosen section's record: the level selection stores the level catalogue's own record
  /// here (whose levelNum is the level to play). Until then an authored value.
  std::shared_ptr<LevelDetails> levelDetails = std::make_shared<LevelDetails>();
  /// The weapon carried into a mission: the weapon selection stores the catalogue's own record
  /// here. Not saved; until the weapon selection has run an authored value.
  std::shared_ptr<Weapon> equippedWeapon = std::make_shared<Weapon>();

  GlobalGameManager() = default;
  GlobalGameManager(const GlobalGameManager&) = default;

  /// Finishes a save that was cut short, then loads the level catalogue, the profile and the
  /// weapon catalogue, in this order, each only when its reference is set. A store whose file
  /// does not decode keeps its authored values; the other stores still load.
  void LoadData();
  /// Writes the level file, the profile file and the weapon file as one commit, each only when
  /// its reference is set.
  void SaveData();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  /// A later copy that removed itself: it takes no further part, not even in the frame in which
  /// it is still alive.
  bool isDuplicate_ = false;
};

}  // namespace fieldops

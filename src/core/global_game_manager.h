#pragma once
// GlobalGameManager: the one object that lives through the whole run. It holds the three data
// assets of the saved game and the choices that carry the player from the menus into a mission
// (the chosen section's record, the weapon to carry, the auto-fire switch). It loads the save
// files on its first frame and writes them whenever the application is paused or quits, and
// when a mission ends (won or lost, so a crash after a win does not cost it), and once right
// after a load that converted an older weapon file. Nothing is saved before the files have
// loaded: a pause that came first would write the authored defaults over the player's save.
//
// The three files and the preferences are written as one commit (see SaveFile::CommitAll): a
// start after the process was killed in the middle of a save finds either the whole previous
// save or the whole new one, never a mix such as coins already spent on an unlock the weapon
// file does not have, or a daily reward claimed in the preferences whose coins the profile lacks.
// Every preference flush goes through the same commit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/codec/save_records.h"
#include "core/global_game_data_asset.h"
#include "core/level_data_asset.h"
#include "core/save_file.h"
#include "core/weapon_data_asset.h"
#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class GlobalGameManager final : public Component {
 public:
  /// The live instance; empty until the first one is created, and again once it is destroyed.
  static inline Ref<GlobalGameManager> instance;

  /// The live instance's profile and catalogues; null when there is no instance or it has none.
  static GlobalGameDataAsset* Profile();
  static LevelDataAsset* LevelCatalogue();
  static WeaponDataAsset* WeaponCatalogue();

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
  /// does not decode keeps its authored values; the other stores still load. A weapon file whose
  /// fire rates were converted as it loaded is committed at once with the other two.
  void LoadData();
  /// Writes the level file, the profile file, the weapon file (each only when its reference is
  /// set) and the preferences as one commit. Nothing before LoadData. Returns whether the save
  /// on disk now holds what the stores hold.
  bool SaveData();
  /// The files a journal may name, with the check their bytes must pass.
  static std::span<const SaveFile::JournalFile> JournalFiles();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  /// A later copy that removed itself: it takes no further part, not even in the frame in which
  /// it is still alive.
  /// Brings numbers from the files that index the catalogue inside it (logged).
  void CheckLoadedNumbers(std::size_t authoredSections);

  bool isDuplicate_ = false;
  bool loaded_ = false;
  /// Set while a pause saves: a set equal to the last commit is not written again.
  bool skipUnchanged_ = false;
  /// The bytes of every entry of the last successful commit of this run.
  std::vector<std::vector<std::uint8_t>> lastCommit_;
};

}  // namespace fieldops

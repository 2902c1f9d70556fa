#pragma once
// The authored game: RegisterGame loads the data assets, makes the persistent data assets (the
// profile, the level and weapon catalogues) with everything they refer to (navigation data,
// skies, pictures, clips, templates), installs the platform services and registers the scenes of
// the build in order:
//
//   0 "Consent"   the game manager, the sound player, the ads facade and the consent question
//   1 "Splash"    four status lines, then "MainMenu"
//   2 "MainMenu"  every screen between missions
//   3 "Loading"   two seconds, then "Gameplay"
//   4 "Gameplay"  the mission
//
// Buttons are named after what their controller dispatches on, and carry no other label, so a
// front end that lists a screen's buttons by name can press them by that name:
//   consent        "Yes", "No" (and the privacy link "privacy" in the question's text)
//   main menu      "MainMenuPlay" (on every screen that moves forward), "WeaponSelection",
//                  "LoadMaps" (also on the weapon screen, whose play button gives way to the
//                  upgrade button while an upgrade is affordable), "WeaponsBack", "LevelBack",
//                  "MoreApps", "RateUs", "WatchVideo", "OpenConsent"; the exit confirmation
//                  "ExitYes", "ExitNo"
//   weapons        "LEFT", "RIGHT", "UPGRADEWEAPON", "UNLOCKBYCOINS", "ADDGRENADES"
//   map and list   the section cards (labelled with the section's name) and the level buttons
//                  (labelled "1-1", "1-2", ...)
//   daily rewards  "Claim" (or the tile of the day that is due, "Day1" .. "Day7"),
//                  "CloseWindow", "CloseReward"
//   settings       "EnableSettings", "DisableSettings", "ClearData" (main menu only), the toggle
//                  "Sound" and the sliders "Volume", "Sensitivity", "Strafe"
//   mission        "Pause", "Resume", "AutoFire", "Restart", "Home", "Next", "RateYes", "RateNo",
//                  "ModeChange", "Close", "DoubleCoins", "SkipWave", "BackupWeapon",
//                  "SecondaryWeapon", the touch button "Grenade", the toggle "Inventory" and its
//                  entries (labelled with the weapon's name, "GrenadeItem" closes it),
//                  "GetExtraTime", "NoExtraTime"
//
// Everything RegisterGame makes lives as long as the Engine: the returned GameContent is owned
// by the engine's scene builders and goes with them.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_data.h"
#include "core/global_game_data_asset.h"
#include "core/level_data_asset.h"
#include "core/weapon_data_asset.h"
#include "engine/appearance/animation_clip.h"
#include "engine/appearance/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/appearance/material.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/appearance/sprite.h"
#include "engine/appearance/texture.h"

namespace fieldops {

class RewardClock;

struct ContentOptions {
  /// A folder of JSON data assets to read instead of the ones built into the program.
  std::filesystem::path dataDir;
  /// Whether an ad-mediation service exists (the local one is installed when it does).
  bool adsPresent = true;
  /// The daily-reward calendar counts simulated time from a fixed epoch instead of the device's
  /// clock. Ignored when `rewardClock` is given.
  bool simulatedRewardClock = false;
  /// Where the daily-reward calendar reads the time; the device's clock (or the simulated one)
  /// when empty.
  std::shared_ptr<RewardClock> rewardClock;
  /// Whether the local analytics file and the local notification log are installed.
  bool installAnalytics = true;
  bool installNotifications = true;
};

/// The scenes of the build, by index.
namespace scenes {
constexpr std::string_view kConsent = "Consent";
constexpr std::string_view kSplash = "Splash";
}  // namespace scenes

/// The game's assets for one Engine: the data as read, the data assets, and every picture, clip,
/// texture, material, navigation data set and template the scenes refer to.
class GameContent {
 public:
  /// Makes the assets from `data`. Needs a live Engine (templates are engine objects).
  GameContent(ContentData data, std::shared_ptr<RewardClock> rewardClock);
  ~GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  const ContentData& data() const { return data_; }
  LevelDataAsset& levelData() const { return *levelData_; }
  GlobalGameDataAsset& globalData() const { return *globalData_; }
  WeaponDataAsset& weaponData() const { return *weaponData_; }
  /// Empty for the device's clock.
  const std::shared_ptr<RewardClock>& rewardClock() const { return rewardClock_; }

  /// The picture, clip or texture of that name; made on first use, so a name refers to one asset.
  Sprite& SpriteNamed(std::string_view name);
  AudioClip& ClipNamed(std::string_view name);
  Texture& TextureNamed(std::string_view name);
  /// Null for a name not in the clip table of sounds.json.
  AudioClip* FindClip(std::string_view name) const;

  /// The material every enemy's body shares, and the textures it may show.
  Material& enemyMaterial() const { return *enemyMaterial_; }
  /// Per section, by section number.
  NavMeshData& navMeshData(int section) const { return *navMeshData_.at(static_cast<std::size_t>(section)); }
  Material& sky(int section) const { return *skies_.at(static_cast<std::size_t>(section)); }

  // --- Templates (outside every scene) ---
  GameObject* gunItem(int slot) const;
  const std::vector<Ref<GameObject>>& enemyTemplates() const { return enemies_; }
  GameObject& companionTemplate() const { return *companion_; }
  GameObject& pickupNoticeTemplate() const { return *pickupNotice_; }
  GameObject& weaponItemTemplate() const { return *weaponItem_; }
  /// The drop appearance: "Appear" (with the burst event) then "Idle".
  AnimatorController& pickupAnimator() const { return *pickupAnimator_; }

  /// The section and level the mission scene is built for: the game manager's chosen record, or
  /// section 0 level 0 without one.
  int chosenSection() const;
  int chosenLevel() const;
  /// The chosen record's kill target as the wave spawner will read it (after a reset the live
  /// catalogue's table differs from the authored one).
  int chosenKillTarget() const;

 private:
  void MakeDataAssets();
  void MakeSectionAssets();
  void MakeTemplates();
  GameObject& MakeSoldier(const SoldierData& soldier, bool companion);

  ContentData data_;
  std::shared_ptr<RewardClock> rewardClock_;
  std::unique_ptr<LevelDataAsset> levelData_;
  std::unique_ptr<GlobalGameDataAsset> globalData_;
  std::unique_ptr<WeaponDataAsset> weaponData_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
  std::unique_ptr<Material> enemyMaterial_;
  std::vector<std::unique_ptr<NavMeshData>> navMeshData_;
  std::vector<std::unique_ptr<Material>> skies_;
  std::vector<std::unique_ptr<AnimationClip>> animationClips_;
  std::unique_ptr<AnimatorController> pickupAnimator_;

  Ref<GameObject> sectionCard_;
  Ref<GameObject> levelButton_;
  std::vector<Ref<GameObject>> drops_;
  std::map<int, Ref<GameObject>> gunItems_;
  std::vector<Ref<GameObject>> enemies_;
  Ref<GameObject> companion_;
  Ref<GameObject> pickupNotice_;
  Ref<GameObject> weaponItem_;
};

/// Loads the data assets (those built in, or the folder `options.dataDir` names; ContentError
/// naming the file and field when one is wrong), makes the game's assets, installs the platform services and registers the five
/// scenes on `engine`, which must have none yet. The first Step loads scene 0.
GameContent& RegisterGame(Engine& engine, const ContentOptions& options);

}  // namespace fieldops

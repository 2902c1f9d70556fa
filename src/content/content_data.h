#pragma once
// ContentData: the game's data assets as read from the JSON files of the data folder, before any
// engine object is made from them. One struct per file; field names follow the classes they end
// up in (`Weapon`, `WeaponUpgradeSettings`, `GameSettings`, `CharacterAI` ...), so a designer can
// read a JSON key and the code that uses it side by side.
//
// LoadContent reads every file and checks the content as a whole (the level catalogue's
// invariants, that every enemy roster can always be drawn from, that every name the game plays
// or shows has its sound or picture). The first problem ends the load with a ContentError that
// names the file and the field.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/bot_players.h"
#include "core/codec/save_records.h"
#include "core/game_events.h"
#include "engine/math/math.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/game_settings.h"

namespace fieldops {

// --- sections.json ---

/// An axis-aligned walkable rectangle of a section's floor, corners in x and z.
struct FloorRect {
  float x0 = 0.0f;
  float z0 = 0.0f;
  float x1 = 0.0f;
  float z1 = 0.0f;
};

/// A solid box standing in a section: cover that stops bullets.
struct CoverBox {
  Vector3 center;
  Vector3 size;
};

struct SectionData {
  std::string name;
  int levelTime = 10;
  int totalLevelsInSection = 40;
  /// Pictures of the section card, open and closed.
  std::string picture;
  std::string lockedPicture;
  /// Texture of the section's sky.
  std::string sky;
  /// Where the player is placed around (the point sampler's position) and how far out.
  Vector3 anchor;
  float spawnRange = 30.0f;
  /// The floor: walkable rectangles at one height; what they leave out is not walkable.
  float floorHeight = 0.0f;
  std::vector<FloorRect> floor;
  std::vector<CoverBox> cover;
};

struct SectionsData {
  std::string openMapCard;
  std::string lockedMapCard;
  std::vector<SectionData> sections;
};

// --- levels.json ---

struct LevelsData {
  int totalLevelsPerSection = 40;
  /// Entry k: the kill target of level k in every section.
  std::vector<int> killTargets;
};

// --- weapons.json ---

/// A weapon the player carries: the shooter kit's settings, and what the content adds to it.
struct KitWeaponData {
  WeaponSettings settings;
  /// A launcher loaded a few rounds per reload step (SetM79ReloadCount).
  bool launcher = false;
};

/// One catalogue entry: the saved record and what the scenes show of it.
struct CatalogueWeaponData {
  Weapon record;
  std::string picture;
  /// The weapon selection's 3D model.
  std::string model;
  /// The kit weapon in the record's slot; empty for the grenade pack, which is never carried.
  /// Its combat values are the record's un-upgraded ones.
  bool carried = true;
  KitWeaponData kit;
};

/// A slot the player carries that the catalogue does not sell (the knife in slot 1).
struct ExtraSlotData {
  int slot = 1;
  std::string name;
  std::string picture;
  KitWeaponData kit;
};

struct WeaponsData {
  std::vector<CatalogueWeaponData> catalogue;
  std::vector<ExtraSlotData> extraSlots;
  /// The off-hand grenade, whose count is the profile's grenades.
  KitWeaponData grenade;
};

// --- sounds.json ---

struct ClipData {
  std::string name;
  float length = 1.0f;
};

/// One row of the audio manager's table (Sound), with clips named from `clips`.
struct SoundRowData {
  std::string name;
  std::string audioClip;
  std::vector<std::string> audioClips;
  bool loop = false;
  bool playRandomClip = false;
  float volume = 1.0f;
  float pitch = 1.0f;
};

struct SoundsData {
  std::vector<ClipData> clips;
  std::vector<SoundRowData> sounds;
  /// Clips played by the scenes' own sources: the clock's low-time warning, the headshot hit.
  std::string timeWarningClip;
  std::string headShotClip;
};

// --- drops.json ---

struct DropData {
  std::string name;
  EnemyDeathPickupType pickupType = EnemyDeathPickupType::NONE;
  float timeToDisable = 6.0f;
};

struct DropsData {
  /// The profile's drop templates; a kind's chance is its share of the entries.
  std::vector<DropData> pickups;
  /// The notice's icon of each kind, indexed by EnemyDeathPickupType.
  std::array<std::string, 4> icons;
  /// Copies of each drop template and of the notice in "PickupsPool".
  int poolPerTemplate = 6;
  int noticePool = 6;
  float noticeSeconds = 1.5f;
};

// --- enemies.json ---

/// One soldier: the kit's controller and damage record, and the game's hit zones.
struct SoldierData {
  std::string name;
  /// Rosters: the sections this variant fights in, from level `minLevel` on (enemies only).
  std::vector<int> sections;
  int minLevel = 0;
  float hitPoints = 100.0f;
  /// The kit's controller; `followOnUse` is set for the companion.
  CharacterAISettings ai;
  /// The hit zones' factors on the player's damage.
  float headMultiplier = 3.0f;
  float bodyMultiplier = 1.0f;
  float bodyStayTime = 3.0f;
  /// The slot of the gun the soldier drops when it dies.
  int dropsWeapon = 0;
};

struct EnemiesData {
  std::vector<SoldierData> variants;
  SoldierData companion;
  /// Body textures of the enemies' shared material.
  std::vector<std::string> looks;
};

// --- rewards.json ---

struct DailyRewardData {
  std::string unit;
  int amount = 0;
  std::string picture;
};

struct RewardsData {
  bool keepOpen = false;
  double dayLengthSeconds = 86400.0;
  bool showRewardName = true;
  std::vector<DailyRewardData> rewards;
};

// --- tips.json ---

struct TipsData {
  std::vector<std::string> tips;
};

// --- labels.json ---

struct NamedWords {
  std::string name;   // the object's name
  std::string words;  // the control's label, or the value's caption
};

struct LabelsData {
  std::vector<NamedWords> controls;
  std::vector<NamedWords> values;
};

// --- game.json ---

struct PlayerData {
  float hitPoints = 100.0f;
  float walkSpeed = 5.0f;
  float diagonalStrafeAmount = 0.7071f;
  float lookSpeed = 1.0f;
  float slowMotionTimeScale = 0.3f;
  float deathFadeTime = 1.0f;
  float switchTime = 0.3f;
  /// Look input per reference pixel swiped on the look area.
  float lookPerSwipeUnit = 0.2f;
};

struct HyperLinkData {
  std::string name;
  std::string url;
};

struct SliderRange {
  float min = 0.0f;
  float max = 1.0f;
};

struct GameData {
  GameSettings gameSettings;
  /// WeaponSelectionManager.enableTesting.
  bool weaponSelectionTesting = false;
  bool unlockAllWeaponsByDefault = false;
  bool unlockAllLevelsByDefault = false;
  /// The profile's values before the first save.
  int coins = 0;
  int grenades = 10;
  int nextWaveEnemiesIncrement = 1;
  PlayerData player;
  std::string testDeviceId;
  /// The consent question's text, with <link="name"> links, and where each link leads.
  std::string consentText;
  std::vector<HyperLinkData> consentLinks;
  SliderRange sensitivity;
  SliderRange strafe;
};

struct ContentData {
  SectionsData sections;
  LevelsData levels;
  WeaponsData weapons;
  SoundsData sounds;
  DropsData drops;
  EnemiesData enemies;
  RewardsData rewards;
  TipsData tips;
  LabelsData labels;
  GameData game;
  BotPlayersData botPlayers;
  CurveData curve;
};

/// The data files, by name in the data folder.
namespace content_files {
constexpr std::string_view kSections = "sections.json";
constexpr std::string_view kLevels = "levels.json";
constexpr std::string_view kWeapons = "weapons.json";
constexpr std::string_view kSounds = "sounds.json";
constexpr std::string_view kDrops = "drops.json";
constexpr std::string_view kEnemies = "enemies.json";
constexpr std::string_view kRewards = "rewards.json";
constexpr std::string_view kTips = "tips.json";
constexpr std::string_view kLabels = "labels.json";
constexpr std::string_view kGame = "game.json";
constexpr std::string_view kBotPlayers = "players.json";
constexpr std::string_view kCurve = "curve.json";
}  // namespace content_files

class ContentSource;
/// Reads every data file of `source` and checks the content (see above).
ContentData LoadContent(const ContentSource& source);
/// The same for the data files of `directory`.
ContentData LoadContent(const std::filesystem::path& directory);

/// Every sound name the game itself plays; the sound table must hold a row for each.
const std::vector<std::string_view>& GameSoundNames();

/// The slots the player can hold in a mission: the extra slots and every catalogue weapon that
/// is not the grenade pack, in slot order.
std::vector<int> HoldableSlots(const WeaponsData& weapons);
/// The picture of `slot` (catalogue weapons, the grenade pack and extra slots); empty when the
/// slot has none.
std::string SlotPicture(const WeaponsData& weapons, int slot);
/// The highest slot any weapon uses.
int HighestSlot(const WeaponsData& weapons);
/// The enemy variants (indices into `variants`) fighting at level `level` of `section`.
std::vector<int> RosterFor(const EnemiesData& enemies, int section, int level);

}  // namespace fieldops

#pragma once
// The plain records kept in the save files. Member names are the names on the wire, so a
// record's layout and its serialized member list can be read side by side.

#include <cstdint>
#include <optional>
#include <string>

namespace fieldops {

// Sound and control settings: the first message of the profile file.
struct SettingsValues {
  bool soundOn = true;
  float soundVolume = 1.0f;
  float sensitivityValue = 1.5f;
  float strafeValue = 0.5f;

  bool operator==(const SettingsValues&) const = default;
};

// One map section: its name and number, the level chosen in it with that level's enemy
// counts, and how far the player has got. An absent name (null on the wire) stays absent.
struct LevelDetails {
  std::optional<std::string> sectionName = "ICE MAZE";
  std::int32_t levelID = 0;
  std::int32_t enemiesToSpawnAtLevelStart = 3;
  std::int32_t sectionNum = 0;
  std::int32_t levelNum = 0;
  std::int32_t levelTime = 10;
  std::int32_t totalEnemiesToKill = 10;
  std::int32_t enemiesLeft = 10;
  std::int32_t totalLevelsInSection = 40;
  std::int32_t totalUnlockedLevels = 1;
  std::int32_t xpLevelRequired = 1;

  bool operator==(const LevelDetails&) const = default;
};

// A weapon's combat values, their caps, the upgrade steps left and the prices. Declared
// outside `Weapon` (and named `Weapon::WeaponUpgradeSettings` there) so that its default
// member values are usable while `Weapon` itself is still being defined.
struct WeaponUpgradeSettings {
  float ammo = 0.0f;
  float damage = 0.0f;
  float maxDamage = 100.0f;
  std::int32_t damageRemainingUpgrades = 5;
  float force = 0.0f;
  float maxForce = 100.0f;
  std::int32_t forceRemainingUpgrades = 5;
  float range = 0.0f;
  float maxRange = 100.0f;
  std::int32_t rangeRemainingUpgrades = 5;
  float fireRate = 0.0f;
  float maxFireRate = 0.0f;
  std::int32_t fireRateRemainingUpgrades = 5;
  std::int32_t grenadeCount = 10;
  std::int32_t addToGrenades = 10;
  std::int32_t price = 1000;
  std::int32_t upgradePrice = 500;

  // Fully upgraded: no value has a step left.
  bool GetIfUpgraded() const {
    return damageRemainingUpgrades <= 0 && forceRemainingUpgrades <= 0 &&
           rangeRemainingUpgrades <= 0 && fireRateRemainingUpgrades <= 0;
  }

  bool operator==(const WeaponUpgradeSettings&) const = default;
};

// One catalogue weapon. Strings and the upgrade record may be absent (null on the wire).
struct Weapon {
  using WeaponUpgradeSettings = fieldops::WeaponUpgradeSettings;

  std::int32_t weaponID = 0;
  std::optional<std::string> weaponName = "USP";
  std::optional<std::string> weaponDetails = "blah blah blah.";
  bool locked = true;
  bool isGrenade = false;
  std::optional<WeaponUpgradeSettings> weaponUpgradeSettings;

  bool operator==(const Weapon&) const = default;
};

}  // namespace fieldops

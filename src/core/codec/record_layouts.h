/*
 * Each table is a constexpr array of Field entries, one for each member of a serialized class. An
 * entry pairs the member's wire name and type with a pointer to member, so one generic loop can
 * fill any record type. The helper functions build the entries and tie the C++ type of the member
 * to its FieldType at compile time. Array order is wire order, and the message writer puts out the
 * values in that same order by hand, so an entry moved, added or removed here needs the same
 * change there.
 */
#pragma once
// The member lists of the serialized classes, in wire order, with where each member lives in
// its record. The writer's record blocks are built from these tables; the reader matches
// incoming members against them by name and fills records through them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/codec/save_records.h"
#include "core/codec/wire_format.h"

namespace fieldops::codec_detail {

// The field types a record can hold. `Object` is a reference to another object whose class
// the member's type information names (`className`, always in the game library).
enum class FieldType : std::uint8_t { Boolean, Int32, Single, String, Object };

// One member of record R. The type says which pointer to use: for the four value types just the
// matching pointer is set, and for Object all four stay null and className is filled instead.
// Check type before going through a pointer, since using a null pointer to member is undefined.
template <class R>
struct Field {
  std::string_view name;
  FieldType type;
  bool R::*boolean = nullptr;
  std::int32_t R::*int32 = nullptr;
  float R::*single = nullptr;
  std::optional<std::string> R::*string = nullptr;
  std::string_view className = {};
};

// The helpers fill Field by position, so the order of its pointers must not change without
// changing them too. Passing a member of the wrong C++ type fails to compile.
template <class R>
constexpr Field<R> BoolField(std::string_view name, bool R::*m) {
  return {name, FieldType::Boolean, m, nullptr, nullptr, nullptr};
}
template <class R>
constexpr Field<R> IntField(std::string_view name, std::int32_t R::*m) {
  return {name, FieldType::Int32, nullptr, m, nullptr, nullptr};
}
template <class R>
constexpr Field<R> FloatField(std::string_view name, float R::*m) {
  return {name, FieldType::Single, nullptr, nullptr, m, nullptr};
}
template <class R>
constexpr Field<R> StringField(std::string_view name, std::optional<std::string> R::*m) {
  return {name, FieldType::String, nullptr, nullptr, nullptr, m};
}
// R appears in no parameter and cannot be deduced, so callers must name it, as in
// ObjectField<Weapon>.
template <class R>
constexpr Field<R> ObjectField(std::string_view name, std::string_view className) {
  return {name, FieldType::Object, nullptr, nullptr, nullptr, nullptr, className};
}

// The values take 1 + 3 * 4 = 13 bytes; the writer reserves 14, the last for MessageEnd.
inline constexpr std::array<Field<SettingsValues>, 4> kSettingsFields = {
    BoolField("soundOn", &SettingsValues::soundOn),
    FloatField("soundVolume", &SettingsValues::soundVolume),
    FloatField("sensitivityValue", &SettingsValues::sensitivityValue),
    FloatField("strafeValue", &SettingsValues::strafeValue),
};

// The string comes first because its length varies; the ten Int32 members after it form one block
// of 40 bytes that the writer fills in a single step.
inline constexpr std::array<Field<LevelDetails>, 11> kLevelFields = {
    StringField("sectionName", &LevelDetails::sectionName),
    IntField("levelID", &LevelDetails::levelID),
    IntField("enemiesToSpawnAtLevelStart", &LevelDetails::enemiesToSpawnAtLevelStart),
    IntField("sectionNum", &LevelDetails::sectionNum),
    IntField("levelNum", &LevelDetails::levelNum),
    IntField("levelTime", &LevelDetails::levelTime),
    IntField("totalEnemiesToKill", &LevelDetails::totalEnemiesToKill),
    IntField("enemiesLeft", &LevelDetails::enemiesLeft),
    IntField("totalLevelsInSection", &LevelDetails::totalLevelsInSection),
    IntField("totalUnlockedLevels", &LevelDetails::totalUnlockedLevels),
    IntField("xpLevelRequired", &LevelDetails::xpLevelRequired),
};

// The last member goes out as a reference or a null, not as the settings themselves: the writer
// queues those records behind all the weapons.
inline constexpr std::array<Field<Weapon>, 6> kWeaponFields = {
    IntField("weaponID", &Weapon::weaponID),
    StringField("weaponName", &Weapon::weaponName),
    StringField("weaponDetails", &Weapon::weaponDetails),
    BoolField("locked", &Weapon::locked),
    BoolField("isGrenade", &Weapon::isGrenade),
    ObjectField<Weapon>("weaponUpgradeSettings", nrbf::kUpgradeClass),
};

using UpgradeRecord = WeaponUpgradeSettings;
// Every member is four bytes wide, Single or Int32, so a record's values take 17 * 4 = 68 bytes,
// the room the writer asks for.
inline constexpr std::array<Field<UpgradeRecord>, 17> kUpgradeFields = {
    FloatField("ammo", &UpgradeRecord::ammo),
    FloatField("damage", &UpgradeRecord::damage),
    FloatField("maxDamage", &UpgradeRecord::maxDamage),
    IntField("damageRemainingUpgrades", &UpgradeRecord::damageRemainingUpgrades),
    FloatField("force", &UpgradeRecord::force),
    FloatField("maxForce", &UpgradeRecord::maxForce),
    IntField("forceRemainingUpgrades", &UpgradeRecord::forceRemainingUpgrades),
    FloatField("range", &UpgradeRecord::range),
    FloatField("maxRange", &UpgradeRecord::maxRange),
    IntField("rangeRemainingUpgrades", &UpgradeRecord::rangeRemainingUpgrades),
    FloatField("fireRate", &UpgradeRecord::fireRate),
    FloatField("maxFireRate", &UpgradeRecord::maxFireRate),
    IntField("fireRateRemainingUpgrades", &UpgradeRecord::fireRateRemainingUpgrades),
    IntField("grenadeCount", &UpgradeRecord::grenadeCount),
    IntField("addToGrenades", &UpgradeRecord::addToGrenades),
    IntField("price", &UpgradeRecord::price),
    IntField("upgradePrice", &UpgradeRecord::upgradePrice),
};

// A list is a system class; its members live in the decoded RecordList, not in a record.
struct ListRecord {
  std::int32_t size = 0;
  std::int32_t version = 0;
};
// Differs from the weapon list's table just in the array class that _items names.
inline constexpr std::array<Field<ListRecord>, 3> kLevelListFields = {
    ObjectField<ListRecord>("_items", nrbf::kLevelArrayClass),
    IntField("_size", &ListRecord::size),
    IntField("_version", &ListRecord::version),
};
inline constexpr std::array<Field<ListRecord>, 3> kWeaponListFields = {
    ObjectField<ListRecord>("_items", nrbf::kWeaponArrayClass),
    IntField("_size", &ListRecord::size),
    IntField("_version", &ListRecord::version),
};

// A pointer to member needs a class to point into, so the bare integer gets this wrapper.
struct BoxedInt32 {
  std::int32_t m_value = 0;
};
inline constexpr std::array<Field<BoxedInt32>, 1> kInt32Fields = {
    IntField("m_value", &BoxedInt32::m_value),
};

}  // namespace fieldops::codec_detail

/*
 * Gives the codec tests both sides of a comparison. A fixture's JSON is rebuilt as SaveRoot
 * values, its binary bytes are decoded message by message, and a root can be encoded again to be
 * set against those bytes. MessageBuilder appends to one byte vector and returns itself, so the
 * order of calls is the order of the bytes. It checks neither ids nor counts nor record order,
 * which leaves a test free to build malformed messages and makes valid ones the caller's task.
 */
#include "core/codec/codec_test_support.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fieldops::testing {
namespace {

using nlohmann::json;

// Also takes whole numbers, so a JSON 1 becomes 1.0f.
float Float(const json& value) { return static_cast<float>(value.get<double>()); }

// Keeps a null string apart from one that is present but empty.
std::optional<std::string> OptionalString(const json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<std::string>();
}

// at() throws on a missing key, here and in the readers below, so an incomplete fixture fails
// instead of passing with default values.
LevelDetails LevelFromJson(const json& j) {
  LevelDetails level;
  level.sectionName = OptionalString(j.at("sectionName"));
  level.levelID = j.at("levelID").get<std::int32_t>();
  level.enemiesToSpawnAtLevelStart = j.at("enemiesToSpawnAtLevelStart").get<std::int32_t>();
  level.sectionNum = j.at("sectionNum").get<std::int32_t>();
  level.levelNum = j.at("levelNum").get<std::int32_t>();
  level.levelTime = j.at("levelTime").get<std::int32_t>();
  level.totalEnemiesToKill = j.at("totalEnemiesToKill").get<std::int32_t>();
  level.enemiesLeft = j.at("enemiesLeft").get<std::int32_t>();
  level.totalLevelsInSection = j.at("totalLevelsInSection").get<std::int32_t>();
  level.totalUnlockedLevels = j.at("totalUnlockedLevels").get<std::int32_t>();
  level.xpLevelRequired = j.at("xpLevelRequired").get<std::int32_t>();
  return level;
}

WeaponUpgradeSettings UpgradeFromJson(const json& j) {
  WeaponUpgradeSettings u;
  u.ammo = Float(j.at("ammo"));
  u.damage = Float(j.at("damage"));
  u.maxDamage = Float(j.at("maxDamage"));
  u.damageRemainingUpgrades = j.at("damageRemainingUpgrades").get<std::int32_t>();
  u.force = Float(j.at("force"));
  u.maxForce = Float(j.at("maxForce"));
  u.forceRemainingUpgrades = j.at("forceRemainingUpgrades").get<std::int32_t>();
  u.range = Float(j.at("range"));
  u.maxRange = Float(j.at("maxRange"));
  u.rangeRemainingUpgrades = j.at("rangeRemainingUpgrades").get<std::int32_t>();
  u.fireRate = Float(j.at("fireRate"));
  u.maxFireRate = Float(j.at("maxFireRate"));
  u.fireRateRemainingUpgrades = j.at("fireRateRemainingUpgrades").get<std::int32_t>();
  u.grenadeCount = j.at("grenadeCount").get<std::int32_t>();
  u.addToGrenades = j.at("addToGrenades").get<std::int32_t>();
  u.price = j.at("price").get<std::int32_t>();
  u.upgradePrice = j.at("upgradePrice").get<std::int32_t>();
  return u;
}

Weapon WeaponFromJson(const json& j) {
  Weapon weapon;
  weapon.weaponID = j.at("weaponID").get<std::int32_t>();
  weapon.weaponName = OptionalString(j.at("weaponName"));
  weapon.weaponDetails = OptionalString(j.at("weaponDetails"));
  weapon.locked = j.at("locked").get<bool>();
  weapon.isGrenade = j.at("isGrenade").get<bool>();
  // A JSON null leaves the settings as a new Weapon has them.
  if (!j.at("weaponUpgradeSettings").is_null()) weapon.weaponUpgradeSettings = UpgradeFromJson(j.at("weaponUpgradeSettings"));
  return weapon;
}

}  // namespace

std::filesystem::path FixtureDir() { return std::filesystem::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files"; }

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps the platform from translating line ends inside the data.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return json::parse(in);
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
    const std::string name = entry.path().filename().string();
    // Strips the five characters of the extension, so "levels.json" gives "levels"; the size check
    // drops a file named just ".json".
    if (name.size() > 5 && name.ends_with(".json")) names.push_back(name.substr(0, name.size() - 5));
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same on every
  // machine.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestName(std::string fileName) {
  for (char& c : fileName) {
    // The cast matters because isalnum is undefined for negative char values. "slot-1.bak" becomes
    // "slot_1_bak", and names that differ only in punctuation become equal, which gtest rejects
    // for parameterized tests.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return fileName;
}

std::vector<SaveRoot> RootsFromJson(const json& document) {
  std::vector<SaveRoot> roots;
  const json& kinds = document.at("messages");
  const json& values = document.at("values");
  // The two arrays run in parallel: messages[i] names the kind of values[i], and at() throws if
  // values is the shorter one.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string kind = kinds[i].get<std::string>();
    const json& v = values.at(i);
    if (kind == "settings") {
      roots.emplace_back(SettingsValues{v.at("soundOn").get<bool>(), Float(v.at("soundVolume")),
                                        Float(v.at("sensitivityValue")), Float(v.at("strafeValue"))});
    } else if (kind == "int") {
      roots.emplace_back(v.get<std::int32_t>());
    } else if (kind == "levels") {
      // The JSON holds only the items, so the capacity and version of both list kinds keep their
      // defaults.
      LevelList list;
      for (const json& level : v) list.items.push_back(LevelFromJson(level));
      roots.emplace_back(std::move(list));
    } else if (kind == "weapons") {
      WeaponList list;
      for (const json& weapon : v) list.items.push_back(WeaponFromJson(weapon));
      roots.emplace_back(std::move(list));
    } else {
      throw std::runtime_error("unknown message kind " + kind);
    }
  }
  return roots;
}

std::vector<SaveRoot> DecodeAll(std::span<const std::uint8_t> data) {
  std::vector<SaveRoot> roots;
  // DeserializeAny moves position past the message it read, which is what ends the loop; empty
  // data gives no roots.
  std::size_t position = 0;
  while (position < data.size()) roots.push_back(SaveRecordCodec::DeserializeAny(data, position));
  return roots;
}

void Encode(std::vector<std::uint8_t>& out, const SaveRoot& root) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // The two list kinds are passed as items plus their shape, since capacity and version are
        // written too; other roots go to the codec as they are.
        if constexpr (std::is_same_v<T, LevelList> || std::is_same_v<T, WeaponList>) {
          SaveRecordCodec::Serialize(out, value.items, ListShape{value.capacity, value.version});
        } else {
          SaveRecordCodec::Serialize(out, value);
        }
      },
      root);
}

// Type 4 needs a class name and a library id as extra information. "LevelDetails[]" with library 2
// takes 19 bytes: one for the length, 14 for the text, four for the id.
MessageBuilder::Member MessageBuilder::Class(std::string name, std::string_view className, std::int32_t library) {
  MessageBuilder extra;
  extra.Text(className).I32(library);
  return {std::move(name), 4, extra.bytes()};
}

MessageBuilder& MessageBuilder::U8(std::uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

MessageBuilder& MessageBuilder::I32(std::int32_t value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  // Lowest byte first: 1 is written as 01 00 00 00 and -1 as four FF bytes. The unsigned copy
  // keeps the shifts free of sign bits.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return *this;
}

// Writes the float's bit pattern, so 1.0f becomes 00 00 80 3F.
MessageBuilder& MessageBuilder::F32(float value) { return I32(std::bit_cast<std::int32_t>(value)); }

MessageBuilder& MessageBuilder::Text(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  // The length goes out seven bits at a time, lowest first, with the high bit set while more
  // follow: 200 becomes C8 01. It counts bytes, not characters.
  while (length >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

// After the root id come the header id -1 and the format version 1.0, 17 bytes in all.
MessageBuilder& MessageBuilder::Header(std::int32_t rootId) { return U8(0x00).I32(rootId).I32(-1).I32(1).I32(0); }

// The id has to match the one that class records and class members name; all of them use 2 by
// default.
MessageBuilder& MessageBuilder::Library(std::int32_t id) {
  return U8(0x0C).I32(id).Text("Assembly-Velmira, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

MessageBuilder& MessageBuilder::ClassRecord(bool system, std::int32_t id, std::string_view name,
                                            const std::vector<Member>& members, std::int32_t library) {
  // The format stores members by column: first all names, then all types, then all extra
  // information, hence three loops. A system class carries no library id, so library is ignored
  // for it.
  U8(system ? 0x04 : 0x05).I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
  for (const Member& m : members) Text(m.name);
  for (const Member& m : members) U8(m.type);
  for (const Member& m : members) bytes_.insert(bytes_.end(), m.extra.begin(), m.extra.end());
  if (!system) I32(library);
  return *this;
}

// Reuses the member layout of the earlier class record metadataId, so only the values follow.
MessageBuilder& MessageBuilder::ClassWithId(std::int32_t id, std::int32_t metadataId) {
  return U8(0x01).I32(id).I32(metadataId);
}

MessageBuilder& MessageBuilder::String(std::int32_t id, std::string_view text) { return U8(0x06).I32(id).Text(text); }

// The object may come later in the message, as array 3 does in LevelListFrame.
MessageBuilder& MessageBuilder::Reference(std::int32_t id) { return U8(0x09).I32(id); }

MessageBuilder& MessageBuilder::Null() { return U8(0x0A); }

MessageBuilder& MessageBuilder::End() { return U8(0x0B); }

MessageBuilder& MessageBuilder::ClassArray(std::int32_t id, std::int32_t length, std::string_view elementClass) {
  // The 0 marks a single-dimension array and the 1 its rank. The element class is named without
  // brackets, unlike the type of the _items member.
  return U8(0x07).I32(id).U8(0).I32(1).I32(length).U8(4).Text(elementClass).I32(2);
}

// size is the list's count and length the array's capacity. With size 1 and length 4 the caller
// still has to append four elements, for example one record and three nulls.
MessageBuilder& MessageBuilder::LevelListFrame(std::int32_t size, std::int32_t length) {
  Header().Library();
  ClassRecord(true, 1,
              "System.Collections.Generic.List`1[[LevelDetails, Assembly-Velmira, Version=0.0.0.0, "
              "Culture=neutral, PublicKeyToken=null]]",
              {Class("_items", "LevelDetails[]", 2), Primitive("_size", 8), Primitive("_version", 8)});
  // Values in the order of the members above: _items, _size, _version.
  Reference(3).I32(size).I32(0);
  return ClassArray(3, length, "LevelDetails");
}

MessageBuilder& MessageBuilder::LevelClass(std::int32_t id) {
  // The name comes first, then ten Int32 members (code 8); LevelValues writes its values in this
  // same order.
  std::vector<Member> members = {String("sectionName")};
  for (const char* name : {"levelID", "enemiesToSpawnAtLevelStart", "sectionNum", "levelNum", "levelTime",
                           "totalEnemiesToKill", "enemiesLeft", "totalLevelsInSection", "totalUnlockedLevels",
                           "xpLevelRequired"}) {
    members.push_back(Primitive(name, 8));
  }
  return ClassRecord(false, id, "LevelDetails", members);
}

MessageBuilder& MessageBuilder::LevelValues(std::int32_t nameId, std::string_view name, std::int32_t levelID) {
  String(nameId, name).I32(levelID);
  // The nine fields after levelID get 0 to 8, so sectionNum is 1 and xpLevelRequired is 8; since
  // they all differ, swapped fields show up.
  for (int i = 0; i < 9; ++i) I32(i);
  return *this;
}

}  // namespace fieldops::testing

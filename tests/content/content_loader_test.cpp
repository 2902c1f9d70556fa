// The data assets as the loader reads and checks them: the shipped files load and meet the
// game's design, and a broken file or field is refused with an error naming both.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "content/content_data.h"
#include "content/content_error.h"
#include "core/wave_plan.h"
#include "content_test_support.h"

namespace fieldops {
namespace {

using testing::DataCopy;
using testing::ShippedDataDir;
using Json = nlohmann::json;

// Checks content loading from two sides. One group of tests loads the shipped data once, shares it
// through a static pointer and reads it by const reference, looking at properties of the design
// such as growing kill targets or stronger enemies. The other group takes a table of faults: each
// row damages a fresh copy of the data, and loading it must throw an error with the expected file,
// field and problem. A copy without any damage must load, which shows that a row fails because of
// its edit and not because of the copying.
class ShippedContent : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the files are read a single time. The tests
  // get const access only, so none can change what another sees, and their order does not matter.
  static void SetUpTestSuite() { content_ = new ContentData(LoadContent(ShippedDataDir())); }
  static void TearDownTestSuite() {
    delete content_;
    // Cleared so that no dangling pointer is left behind if the suite is set up again in the same
    // process.
    content_ = nullptr;
  }
  static const ContentData& c() { return *content_; }
  static inline ContentData* content_ = nullptr;
};

TEST_F(ShippedContent, HasFiveNamedSectionsWithTheirOwnFloorsAndPictures) {
  const auto& sections = c().sections.sections;
  ASSERT_GE(sections.size(), 5u);
  // A set drops repeats, so a set as large as the number of sections means that no two sections
  // share a name or a sky.
  std::set<std::string> names, pictures, skies;
  for (const SectionData& s : sections) {
    names.insert(s.name);
    pictures.insert(s.picture);
    pictures.insert(s.lockedPicture);
    skies.insert(s.sky);
    EXPECT_FALSE(s.floor.empty()) << s.name;
    EXPECT_FALSE(s.cover.empty()) << s.name;
    EXPECT_EQ(s.totalLevelsInSection, 40) << s.name;
  }
  EXPECT_EQ(names.size(), sections.size());
  // Each section adds two pictures, open and locked, to one set. Five sections must give 10
  // different ones, so a locked picture may not repeat an open one either.
  EXPECT_EQ(pictures.size(), 2 * sections.size());
  EXPECT_EQ(skies.size(), sections.size());
}

TEST_F(ShippedContent, KillTargetsServeFortyLevelsAndGrow) {
  const auto& t = c().levels.killTargets;
  // Stops the test on a wrong count, because the checks below use the third and the last entry
  // directly.
  ASSERT_EQ(t.size(), 40u);
  EXPECT_EQ(c().levels.totalLevelsPerSection, 40);
  // Starts at 1 because each target is compared with the one before it. Equal neighbours are
  // allowed; only a drop fails.
  for (std::size_t k = 1; k < t.size(); ++k) EXPECT_GE(t[k], t[k - 1]) << "level " << k;
  // The waves grow: the last level's first wave is at least twice the third level's.
  EXPECT_GE(FirstWaveOf(t.back()), 2 * FirstWaveOf(t[2]));
  // From the third level on a mission is played in waves, each level asking for more kills than
  // its first wave.
  for (std::size_t k = 2; k < t.size(); ++k) EXPECT_GT(t[k], FirstWaveOf(t[k])) << "level " << k;
}

// The loader already refuses slots out of order, a second grenade pack, a locked first weapon
// and a scope on the wrong slot (see BrokenContent); what it leaves open is checked here.
TEST_F(ShippedContent, WeaponCatalogueFillsSlotsTwoToThirteenAndTheHandHoldsOneToTwelve) {
  // Position i holds slot i + 2, so w[1] below is slot 3.
  const auto& w = c().weapons.catalogue;
  EXPECT_EQ(w.size(), 12u);  // positions 0..11 are slots 2..13
  EXPECT_EQ(w[1].record.weaponUpgradeSettings->price, 1000);
  const std::vector<int> holdable = HoldableSlots(c().weapons);
  // Taking the front or back of an empty vector is undefined, so the test must stop here if no
  // slot is holdable.
  ASSERT_FALSE(holdable.empty());
  EXPECT_EQ(holdable.front(), 1);
  // The catalogue reaches slot 13 but the hand stops at 12, so the last catalogue entry must not
  // be among the holdable slots.
  EXPECT_EQ(holdable.back(), 12);
}

TEST_F(ShippedContent, UpgradesRaiseEveryGunsDamage) {
  for (const CatalogueWeaponData& e : c().weapons.catalogue) {
    // Entries that are not carried are left out of the damage rule.
    if (!e.carried) continue;
    const WeaponUpgradeSettings& u = *e.record.weaponUpgradeSettings;
    // The cap must lie more than half above the starting value: a gun with damage 20 would need a
    // maximum above 30.
    EXPECT_GT(u.maxDamage, 1.5f * u.damage) << *e.record.weaponName;
    EXPECT_GT(u.damageRemainingUpgrades, 0) << *e.record.weaponName;
  }
}

TEST_F(ShippedContent, DropsAreOneCoinsOneHealthTwoAmmunition) {
  int coins = 0, health = 0, ammo = 0;
  for (const DropData& d : c().drops.pickups) {
    coins += d.pickupType == EnemyDeathPickupType::COINS ? 1 : 0;
    health += d.pickupType == EnemyDeathPickupType::HEALTH ? 1 : 0;
    ammo += d.pickupType == EnemyDeathPickupType::AMMO ? 1 : 0;
  }
  EXPECT_EQ(coins, 1);
  EXPECT_EQ(health, 1);
  EXPECT_EQ(ammo, 2);
  // One, one and two already make four, so a total of four leaves no room for a drop of any other
  // kind.
  EXPECT_EQ(c().drops.pickups.size(), 4u);
}

TEST_F(ShippedContent, LaterSectionsFieldStrongerEnemies) {
  // Collects distinct hit points, so variants of equal strength count once. At least four
  // different strengths are required, however many variants there are.
  std::set<float> strengths;
  for (const SoldierData& v : c().enemies.variants) strengths.insert(v.hitPoints);
  EXPECT_GE(strengths.size(), 4u);
  // Averages hit points over the roster's entries, which are indices into the variants, so a
  // variant listed twice weighs twice. An empty roster would give 0/0, and the comparisons below
  // are false for NaN, so it would fail rather than pass unnoticed.
  auto meanHitPoints = [&](int section, int level) {
    const std::vector<int> roster = RosterFor(c().enemies, section, level);
    float sum = 0.0f;
    for (int v : roster) sum += c().enemies.variants[static_cast<std::size_t>(v)].hitPoints;
    return sum / static_cast<float>(roster.size());
  };
  // Starts at the second section and compares each with the one before it, at the first level (0)
  // and the last (39). Levels in between are not compared.
  for (int s = 1; s < static_cast<int>(c().sections.sections.size()); ++s) {
    EXPECT_GT(meanHitPoints(s, 0), meanHitPoints(s - 1, 0)) << "section " << s;
    EXPECT_GT(meanHitPoints(s, 39), meanHitPoints(s - 1, 39)) << "section " << s;
  }
}

// Which days give a weapon, and which one, the loader enforces (see BrokenContent).
TEST_F(ShippedContent, SevenDailyRewards) { EXPECT_EQ(c().rewards.rewards.size(), 7u); }

TEST_F(ShippedContent, EveryTestingSwitchIsOff) {
  EXPECT_FALSE(c().game.gameSettings.enableTesting);
  EXPECT_FALSE(c().game.weaponSelectionTesting);
  EXPECT_FALSE(c().game.unlockAllLevelsByDefault);
  EXPECT_FALSE(c().game.unlockAllWeaponsByDefault);
  EXPECT_FALSE(c().tips.tips.empty());
}

// --- Broken files and fields ---

struct BrokenCase {
  const char* name;
  // A view, not a copy: the text must live as long as the table does, which the file name
  // constants provide.
  std::string_view file;
  std::function<void(const DataCopy&)> breakIt;
  // The path the error must carry, compared exactly. It is empty where the fault concerns the file
  // as a whole, such as broken JSON or a missing file.
  std::string field;
  // Only a part of the expected message, so the wording around it may change without touching the
  // table.
  std::string problem;
};

// Turns an edit of the parsed JSON into a step that works on a copy of the data folder. Both
// captures are by value, because the returned function is stored in the table and outlives this
// call; the characters behind `file` must outlive it too.
auto EditOf(std::string_view file, std::function<void(Json&)> edit) {
  return [file, edit](const DataCopy& d) { d.Edit(file, edit); };
}

const std::vector<BrokenCase>& BrokenCases() {
  using namespace content_files;
  // Built on the first call and kept for the whole run. Paths count from 0, and catalogue[4] must
  // be slot 6 because position i holds slot i + 2. A missing field is reported against the object
  // that lacks it, with its name in the problem text, while an unknown field is named by its own
  // path. Erasing kill target 39 removes the last of 40. Each row expects one particular
  // complaint, so a new row should break one rule only, or the loader may report another one
  // first.
  static const std::vector<BrokenCase> cases = {
      {"name of the wrong type", kSections, EditOf(kSections, [](Json& j) { j["sections"][1]["name"] = 42; }),
       "sections[1].name", "expected a string, found a whole number"},
      {"corner with one coordinate", kSections,
       EditOf(kSections, [](Json& j) { j["sections"][0]["floor"][0]["from"] = Json::array({5}); }),
       "sections[0].floor[0].from", "needs at least 2 entries"},
      {"more levels than buttons", kSections,
       EditOf(kSections, [](Json& j) { j["sections"][2]["totalLevelsInSection"] = 41; }),
       "sections[2].totalLevelsInSection", "must not exceed"},
      {"anchor off the floor", kSections,
       EditOf(kSections, [](Json& j) { j["sections"][0]["anchor"] = Json::array({500, 0, 500}); }),
       "sections[0].anchor", "floor"},
      {"misspelt key", kSections, EditOf(kSections, [](Json& j) { j["sections"][3]["skybox"] = "x"; }),
       "sections[3].skybox", "unknown field"},
      {"a third level of two kills", kLevels, EditOf(kLevels, [](Json& j) { j["killTargets"][5] = 2; }),
       "killTargets[5]", "at least 3"},
      {"a level without a kill target", kLevels, EditOf(kLevels, [](Json& j) { j["killTargets"].erase(39); }),
       "killTargets", "needs an entry for each of the 40 levels"},
      {"a kill target beyond int", kLevels,
       EditOf(kLevels, [](Json& j) { j["killTargets"][0] = 99999999999LL; }), "killTargets[0]", "must lie between"},
      {"slot out of order", kWeapons, EditOf(kWeapons, [](Json& j) { j["catalogue"][4]["weaponID"] = 9; }),
       "catalogue[4].weaponID", "must be 6"},
      {"a number written as text", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["catalogue"][2]["weaponUpgradeSettings"]["maxDamage"] = "lots"; }),
       "catalogue[2].weaponUpgradeSettings.maxDamage", "expected a number, found a string"},
      {"weapon without upgrade settings", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["catalogue"][2].erase("weaponUpgradeSettings"); }), "catalogue[2]",
       "missing field \"weaponUpgradeSettings\""},
      {"cap below the value", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["catalogue"][0]["weaponUpgradeSettings"]["maxRange"] = 10; }),
       "catalogue[0].weaponUpgradeSettings.maxRange", "must not lie below"},
      {"a scope on a rifle without one", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["catalogue"][4]["kit"]["canZoom"] = true; }), "catalogue[4].kit.canZoom",
       "only slots 3 and 12"},
      {"a kit value out of its range", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["extraSlots"][0]["kit"]["secondsBetweenShots"] = 0; }),
       "extraSlots[0].kit.secondsBetweenShots", "must lie between 0.01"},
      {"a catalogue gun's kit giving a combat value", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["catalogue"][1]["kit"]["damage"] = 5; }), "catalogue[1].kit.damage",
       "unknown field"},
      {"the grenade without its combat values", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["grenade"]["kit"].erase("secondsBetweenShots"); }), "grenade.kit",
       "missing field \"secondsBetweenShots\""},
      {"a soldier's value of the wrong type", kEnemies,
       EditOf(kEnemies, [](Json& j) { j["variants"][2]["reactionTime"] = "slow"; }), "variants[2].reactionTime",
       "expected a number"},
      {"a soldier's fire rate under its old name", kEnemies, EditOf(kEnemies, [](Json& j) {
         // The value is copied to the old name before the new name is erased, so the old field
         // holds a proper number and only its name is wrong. The field under the new name is then
         // missing too, yet the unknown one is what must be reported.
         j["companion"]["fireRate"] = j["companion"]["secondsBetweenShots"];
         j["companion"].erase("secondsBetweenShots");
       }),
       "companion.fireRate", "unknown field"},
      {"a locked first weapon", kWeapons, EditOf(kWeapons, [](Json& j) { j["catalogue"][0]["locked"] = true; }),
       "catalogue[0]", "must be an unlocked gun"},
      {"the scoped slot 3 without its scope", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["catalogue"][1]["kit"]["canZoom"] = false; }), "catalogue[1].kit.canZoom",
       "must be true"},
      {"an extra slot a weapon holds", kWeapons,
       EditOf(kWeapons, [](Json& j) { j["extraSlots"][0]["slot"] = 4; }), "extraSlots[0].slot", "already taken"},
      {"a second grenade pack", kWeapons, EditOf(kWeapons, [](Json& j) {
         // The catalogue's own pack stays in place, so now there are two. The error is therefore
         // expected against the catalogue as a whole, not against this entry.
         j["catalogue"][8]["isGrenade"] = true;
         j["catalogue"][8].erase("kit");
       }),
       "catalogue", "exactly one grenade pack"},
      {"slot 1 without picture", kWeapons, EditOf(kWeapons, [](Json& j) { j.erase("extraSlots"); }), "extraSlots",
       "slot 1 has no weapon and no picture"},
      {"a sound the game plays left out", kSounds, EditOf(kSounds, [](Json& j) { j["sounds"].erase(6); }),
       "sounds", "\"CTWin\""},
      {"a row naming no clip", kSounds, EditOf(kSounds, [](Json& j) { j["sounds"][0]["audioClip"] = "nope"; }),
       "sounds[0].audioClip", "names no clip"},
      {"an unknown drop kind", kDrops, EditOf(kDrops, [](Json& j) { j["pickups"][1]["pickupType"] = "GOLD"; }),
       "pickups[1].pickupType", "\"GOLD\""},
      {"an enemy dropping the grenade pack", kEnemies,
       EditOf(kEnemies, [](Json& j) { j["variants"][0]["dropsWeapon"] = 13; }), "variants[0].dropsWeapon",
       "no slot the player can carry"},
      {"a roster dropping one gun only", kEnemies,
       EditOf(kEnemies, [](Json& j) { j["variants"][1]["dropsWeapon"] = 5; }), "variants",
       "section 0 level 0 every variant drops slot 5"},
      {"a coin day paying nothing", kRewards, EditOf(kRewards, [](Json& j) { j["rewards"][0]["amount"] = 0; }),
       "rewards[0].amount", "must be at least 1"},
      {"coins on a weapon day", kRewards, EditOf(kRewards, [](Json& j) { j["rewards"][1]["amount"] = 300; }),
       "rewards[1].amount", "must be 0"},
      {"a weapon day naming another weapon", kRewards,
       EditOf(kRewards, [](Json& j) { j["rewards"][3]["unit"] = "M4A1"; }), "rewards[3].unit", "\"MP5\""},
      {"no tips", kTips, EditOf(kTips, [](Json& j) { j["tips"] = Json::array(); }), "tips", "needs at least 1"},
      {"a testing switch left out", kGame, EditOf(kGame, [](Json& j) { j["gameSettings"].erase("enableTesting"); }),
       "gameSettings", "missing field \"enableTesting\""},
      {"a slider range without the default", kGame,
       EditOf(kGame, [](Json& j) { j["settingsPanel"]["sensitivity"]["max"] = 1.0; }), "settingsPanel.sensitivity",
       "default setting 1.5"},
      {"text that is not JSON", kWeapons, [](const DataCopy& d) { d.Write(kWeapons, "{ \"catalogue\": [ oops"); }, "",
       "is not valid JSON"},
      {"nesting without end", kTips,
       [](const DataCopy& d) { d.Write(kTips, std::string(100000, '[') + std::string(100000, ']')); }, "",
       "nests deeper than 32"},
      {"a file far too large", kSounds,
       [](const DataCopy& d) { d.Write(kSounds, "\"" + std::string(2u << 20, 'a') + "\""); }, "", "is larger than"},
      {"a file missing", kGame, [](const DataCopy& d) { std::filesystem::remove(d.path() / std::string(kGame)); }, "",
       "is missing from the data folder"},
      {"a folder where a file should be", kDrops,
       [](const DataCopy& d) {
         // The file has to go first, since a folder cannot be created at a path where a file
         // stands.
         std::filesystem::remove(d.path() / std::string(kDrops));
         std::filesystem::create_directory(d.path() / std::string(kDrops));
       },
       "", "is not a readable file"},
  };
  return cases;
}

// Besides wrong values, the rows cover input meant to stop the loader early: 100000 nested
// brackets against a limit of 32 levels, and a text of 2 x 2^20 letters, just over two million
// bytes. These too must end in an ordinary ContentError and not in a crash.
TEST(BrokenContent, EachFaultNamesTheFileAndTheField) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    // A new copy for each row, so that the faults do not pile up and the shipped files stay
    // untouched.
    DataCopy data;
    c.breakIt(data);
    try {
      LoadContent(data.path());
      // Reached only when loading succeeded despite the fault. An exception of another type, for
      // instance one from the JSON library, is not caught here and fails the test too.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
      // The message must begin with the file's name, so a person who sees only the text still
      // learns which file to open. The separate file and field values are checked above for
      // callers that read them directly.
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.file), 0), 0u) << e.what();
    }
  }
}

TEST(BrokenContent, AnUntouchedCopyLoads) {
  DataCopy data;
  EXPECT_NO_THROW(LoadContent(data.path()));
}

}  // namespace
}  // namespace fieldops

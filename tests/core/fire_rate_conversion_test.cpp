// A save written while the weapon file held fire rates as seconds between shots: converted once
// as it loads, committed with the other two files, and every gun fires exactly as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/codec/save_record_codec.h"
#include "core/fire_rate_conversion.h"
#include "core/save_file.h"
#include "core_test_support.h"

namespace fieldops {
namespace {

using testing::DataFolder;
using testing::GameRun;

const std::filesystem::path kSecondsSave =
    std::filesystem::path(FIELDOPS_SOURCE_DIR) / "tests" / "core" / "fixtures" / "fire_rate_in_seconds";
const std::vector<std::string> kSaveFiles = {"GlobalDataFile.file", "LevelDetailsFile.file",
                                             "WeaponDetailsFile.file"};

WeaponList ReadWeaponFile(const std::vector<std::uint8_t>& bytes) {
  std::size_t position = 0;
  return SaveRecordCodec::Deserialize<WeaponList>(bytes, position);
}

// The kit's seconds between shots for a catalogue rate, as the mission converts it.
float SecondsBetweenShots(float shotsPerSecond) {
  return static_cast<float>(1.0 / static_cast<double>(shotsPerSecond));
}

class FireRateConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kSaveFiles) {
      std::filesystem::copy_file(kSecondsSave / name, folder.path() / name);
      std::filesystem::permissions(folder.path() / name, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    before = ReadWeaponFile(folder.ReadBytes("WeaponDetailsFile.file"));
  }
  DataFolder folder;
  WeaponList before;
};

TEST_F(FireRateConversionTest, ASaveInSecondsIsConvertedOnceAndEveryGunFiresAsBefore) {
  ASSERT_NE(before.version, kShotsPerSecondListVersion);
  const std::string profileBefore = folder.ReadText("GlobalDataFile.file");
  const std::string levelsBefore = folder.ReadText("LevelDetailsFile.file");
  {
    GameRun run;  // loads, converts and commits; killed afterwards, without a save of its own
    const auto& weapons = run.content.weapons.weapons;
    ASSERT_EQ(weapons.size(), before.items.size());
    for (std::size_t k = 0; k < weapons.size(); ++k) {
      const WeaponUpgradeSettings& old = *before.items[k].weaponUpgradeSettings;
      const WeaponUpgradeSettings& now = *weapons[k]->weaponUpgradeSettings;
      SCOPED_TRACE(*weapons[k]->weaponName);
      EXPECT_EQ(now.damage, old.damage);
      if (weapons[k]->isGrenade) {
        EXPECT_EQ(now, old);
        continue;
      }
      EXPECT_EQ(SecondsBetweenShots(now.fireRate), old.fireRate) << "exactly the seconds between shots of before";
      EXPECT_GT(now.fireRate, 1.0f / old.fireRate - 1e-4f);
    }
    // Slot 2 has an authored weapon: its cap and steps. Slot 8 has none: no steps.
    EXPECT_EQ(weapons[0]->weaponUpgradeSettings->maxFireRate, 12.0f);
    EXPECT_EQ(weapons[0]->weaponUpgradeSettings->fireRateRemainingUpgrades, 5);
    EXPECT_EQ(weapons[6]->weaponUpgradeSettings->maxFireRate, weapons[6]->weaponUpgradeSettings->fireRate);
    EXPECT_EQ(weapons[6]->weaponUpgradeSettings->fireRateRemainingUpgrades, -1);
  }
  // Committed through the journal like a save: all three files written, the journal gone.
  EXPECT_FALSE(folder.Has(std::string(SaveFile::kJournalName)));
  const WeaponList written = ReadWeaponFile(folder.ReadBytes("WeaponDetailsFile.file"));
  EXPECT_EQ(written.version, kShotsPerSecondListVersion);
  EXPECT_FLOAT_EQ(written.items[0].weaponUpgradeSettings->fireRate, 1.0f / 0.3f);
  EXPECT_EQ(folder.ReadText("GlobalDataFile.file"), profileBefore) << "the coins and settings as they were";
  EXPECT_EQ(folder.ReadText("LevelDetailsFile.file"), levelsBefore);

  // The next start reads shots per second, converts nothing and writes nothing.
  const std::vector<std::uint8_t> committed = folder.ReadBytes("WeaponDetailsFile.file");
  GameRun again;
  EXPECT_EQ(*again.content.weapons.weapons[0]->weaponUpgradeSettings, *written.items[0].weaponUpgradeSettings);
  EXPECT_EQ(folder.ReadBytes("WeaponDetailsFile.file"), committed);
}

}  // namespace
}  // namespace fieldops

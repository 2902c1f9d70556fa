// Files written by a real writer of the format: each decodes to its JSON twin, and writing the
// decoded roots again with their own list shapes gives the same bytes.

#include <gtest/gtest.h>

#include "core/codec/codec_test_support.h"

namespace fieldops::testing {
namespace {

// Runs each fixture file through three checks: its messages against the JSON twin, its bytes
// against a fresh encoding, and typed reads against the untyped DecodeAll. GetParam() is the bare
// file name, from which each test builds its own paths, so the checks share no state. The two
// FixtureShapes tests stand outside the parameters and pin values of one named file each.
class FixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureTest, DecodesToItsJson) {
  const auto bytes = ReadBytes(FixtureDir() / GetParam());
  const auto expected = RootsFromJson(ReadJson(FixtureDir() / (GetParam() + ".json")));
  auto decoded = DecodeAll(bytes);
  // An assertion, not an expectation, since the loop indexes both vectors by the same i.
  ASSERT_EQ(decoded.size(), expected.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    SCOPED_TRACE("message " + std::to_string(i));
    // Stops on a kind mismatch, because the std::get calls below would throw on the wrong
    // alternative.
    ASSERT_EQ(KindOf(decoded[i]), KindOf(expected[i]));
    // The JSON carries no list shapes; compare records only.
    if (auto* levels = std::get_if<LevelList>(&decoded[i])) {
      EXPECT_EQ(levels->items, std::get<LevelList>(expected[i]).items);
    } else if (auto* weapons = std::get_if<WeaponList>(&decoded[i])) {
      EXPECT_EQ(weapons->items, std::get<WeaponList>(expected[i]).items);
    } else {
      EXPECT_EQ(decoded[i], expected[i]);
    }
  }
}

TEST_P(FixtureTest, ReencodesToTheSameBytes) {
  const auto bytes = ReadBytes(FixtureDir() / GetParam());
  const auto decoded = DecodeAll(bytes);
  std::vector<std::uint8_t> again;
  for (const SaveRoot& root : decoded) Encode(again, root);
  if (GetParam() == "levels_extra_and_missing_member.bin") {
    // Written by an older record layout: ours writes today's, holding the same records.
    EXPECT_NE(again, bytes);
    // Compared after a second decode, so this also shows that the new bytes are readable.
    EXPECT_EQ(DecodeAll(again), decoded);
  } else {
    EXPECT_EQ(again, bytes);
  }
}

TEST_P(FixtureTest, TypedReadsAgreeWithTheRootKind) {
  const auto bytes = ReadBytes(FixtureDir() / GetParam());
  // One position runs through all the typed reads, so each must end exactly where the next message
  // starts. DecodeAll supplies the expected kinds and values.
  std::size_t position = 0;
  for (const SaveRoot& root : DecodeAll(bytes)) {
    switch (KindOf(root)) {
      case SaveRootKind::Settings:
        EXPECT_EQ(SaveRecordCodec::Deserialize<SettingsValues>(bytes, position), std::get<SettingsValues>(root));
        break;
      case SaveRootKind::Levels:
        EXPECT_EQ(SaveRecordCodec::Deserialize<LevelList>(bytes, position), std::get<LevelList>(root));
        break;
      case SaveRootKind::Weapons:
        EXPECT_EQ(SaveRecordCodec::Deserialize<WeaponList>(bytes, position), std::get<WeaponList>(root));
        break;
      case SaveRootKind::Int32:
        EXPECT_EQ(SaveRecordCodec::Deserialize<std::int32_t>(bytes, position), std::get<std::int32_t>(root));
        break;
    }
  }
  EXPECT_EQ(position, bytes.size());
}

// GoogleTest allows only letters, digits and underscores in a parameter name, so the file name
// with its dot goes through TestName.
INSTANTIATE_TEST_SUITE_P(SaveFiles, FixtureTest, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& test) { return TestName(test.param); });

TEST(FixtureShapes, ListsKeepTheWritersCapacityAndVersion) {
  const auto levels = DecodeAll(ReadBytes(FixtureDir() / "levels_capacity_300.bin"));
  // A reference into levels, which must therefore stay a named variable.
  const auto& list = std::get<LevelList>(levels.at(0));
  EXPECT_EQ(list.items.size(), 3u);
  // The capacity is the array's length, not the three records in use.
  EXPECT_EQ(list.capacity, 300);
  EXPECT_EQ(list.version, 3);
}

TEST(FixtureShapes, OlderLayoutDropsTheExtraMemberAndZeroesTheMissingOne) {
  const auto roots = DecodeAll(ReadBytes(FixtureDir() / "levels_extra_and_missing_member.bin"));
  const auto& first = std::get<LevelList>(roots.at(0)).items.at(0);
  EXPECT_EQ(first.sectionName, "OLD FORMAT");
  EXPECT_EQ(first.totalUnlockedLevels, 7);
  EXPECT_EQ(first.xpLevelRequired, 0);  // not the record's construction default of 1
}

}  // namespace
}  // namespace fieldops::testing

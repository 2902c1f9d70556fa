// The JSON form of save messages: exact float text, and clear errors for documents that do
// not describe messages.

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/savetool/save_document.h"

namespace fieldops {
namespace {

// Every save file at hand, the reference writer's and one written by the game itself.
std::vector<std::filesystem::path> SaveFixtures() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path shared = std::filesystem::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files";
  const std::filesystem::path own =
      std::filesystem::path(FIELDOPS_SOURCE_DIR) / "tests" / "core" / "fixtures" / "fire_rate_in_seconds";
  // The extension is what follows the last dot, so a partner such as `levels_empty.bin.json`
  // counts as `.json` and is left out.
  for (const auto& entry : std::filesystem::directory_iterator(shared)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".bin" || ext == ".file") files.push_back(entry.path());
  }
  for (const auto& entry : std::filesystem::directory_iterator(own)) {
    if (entry.path().extension() == ".file") files.push_back(entry.path());
  }
  return files;
}

// Takes each save from bytes to records to JSON and back again, then through bytes once more.
// Records are compared at the end rather than the original bytes, because a save in an older
// layout is written back in the current one.
TEST(SaveDocument, EveryFixtureRoundTripsThroughItsDocument) {
  const std::vector<std::filesystem::path> files = SaveFixtures();
  // Without a lower limit, a moved or emptied fixture folder would leave the loop with little or
  // nothing to check and the test would still pass.
  ASSERT_GE(files.size(), 13u);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    // The empty braces stand for the end-of-stream iterator. Each char is converted to an unsigned
    // byte, so values above 0x7f arrive unchanged.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<SaveRoot> roots = DecodeMessages(bytes);
    const std::string json = DocumentJson(roots);
    const std::vector<SaveRoot> back = DocumentRoots(json);
    EXPECT_EQ(back, roots);
    // The second text must equal the first, so reading a document and writing it again never
    // changes it.
    EXPECT_EQ(DocumentJson(back), json);
    // The file in today's layout gives the same records again.
    EXPECT_EQ(DecodeMessages(EncodeMessages(back)), roots);
  }
}

TEST(SaveDocument, FloatsUseTheirShortestFormAndSurviveExactly) {
  // Each value strains a different point: 0.6 and 0.1 have no exact binary form, -0.0 has only its
  // sign to lose, 1e-45 rounds to the smallest positive float and 3.4028235e38 is the largest
  // finite one. 16777217 is 2^24 + 1, which a float cannot hold, so it is already 16777216 before
  // it is written.
  const float values[] = {0.6f, 1.0f, 0.1f, 37.5f, -0.0f, 1e-45f, 3.4028235e38f, 16777217.0f, 1e10f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    const std::vector<SaveRoot> roots = {SettingsValues{true, value, value, value}};
    const std::string json = DocumentJson(roots);
    const auto back = DocumentRoots(json);
    const float read = std::get<SettingsValues>(back.at(0)).soundVolume;
    // Compares bit patterns because == calls -0.0 and 0.0 equal and would let a lost sign pass.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << json;
  }
  // Pins the exact text: 0.6f is written as 0.6 and not as the longer decimal of its double value,
  // 1.0f loses its fraction, and 1e10f takes an exponent. Settings are not a list, so `lists` is
  // present but empty.
  EXPECT_EQ(DocumentJson(std::vector<SaveRoot>{SettingsValues{false, 0.6f, 1.0f, 1e10f}}),
            R"({"messages":["settings"],"values":[{"soundOn":false,"soundVolume":0.6,"sensitivityValue":1,)"
            R"("strafeValue":1e+10}],"lists":[]})");
}

TEST(SaveDocument, NonFiniteFloatsAreNamedStrings) {
  // JSON numbers cannot express these three values, so a reader must accept the strings where it
  // otherwise expects a number.
  const std::vector<SaveRoot> roots = {SettingsValues{true, std::numeric_limits<float>::quiet_NaN(),
                                                      std::numeric_limits<float>::infinity(),
                                                      -std::numeric_limits<float>::infinity()}};
  const std::string json = DocumentJson(roots);
  EXPECT_NE(json.find(R"("soundVolume":"NaN","sensitivityValue":"Infinity","strafeValue":"-Infinity")"), std::string::npos);
  // NaN is unequal even to itself, so comparing the records with the originals could not confirm
  // it.
  EXPECT_TRUE(std::isnan(std::get<SettingsValues>(DocumentRoots(json).at(0)).soundVolume));
}

TEST(SaveDocument, StringsAreEscapedAndAbsentOnesAreNull) {
  LevelDetails level;
  level.sectionName = "quote \" back \\ tab \t bell \x07 é";
  LevelDetails unnamed;
  // An absent name is a state of its own and must come back as absent, not as an empty string. The
  // comparison of records at the end of the test covers that.
  unnamed.sectionName = std::nullopt;
  const std::vector<SaveRoot> roots = {LevelList{{level, unnamed}, 2, 0}};
  const std::string json = DocumentJson(roots);
  EXPECT_NE(json.find(R"("quote \" back \\ tab \t bell \u0007 é")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("sectionName":null)"), std::string::npos);
  EXPECT_EQ(DocumentRoots(json), roots);
}

TEST(SaveDocument, WithoutListsAListTakesItsSizeAsCapacityAndVersionZero) {
  // The integer message needs no list details, so leaving `lists` out must not disturb it or the
  // order of the messages.
  const auto roots = DocumentRoots(R"({"messages":["levels","int"],"values":[[],7]})");
  EXPECT_EQ(std::get<LevelList>(roots.at(0)), (LevelList{{}, 0, 0}));
  EXPECT_EQ(std::get<std::int32_t>(roots.at(1)), 7);
}

// The first entry of `lists` belongs to the first list message and the second to the next.
// Capacity 4 for an empty list is accepted because capacity may exceed the size, and a version of
// -1 is kept as given.
TEST(SaveDocument, ListsGiveCapacityAndVersionInOrder) {
  const auto roots = DocumentRoots(
      R"({"messages":["weapons","levels"],"values":[[],[]],"lists":[{"capacity":4,"version":2},{"capacity":0,"version":-1}]})");
  EXPECT_EQ(std::get<WeaponList>(roots.at(0)), (WeaponList{{}, 4, 2}));
  EXPECT_EQ(std::get<LevelList>(roots.at(1)), (LevelList{{}, 0, -1}));
}

TEST(SaveDocument, BadDocumentsNameWhereAndWhat) {
  // A valid settings value, used as the second message of a row below. It takes no entry in
  // `lists`, so that row's single entry belongs to the level list alone.
  const std::string settings = R"({"soundOn":true,"soundVolume":1,"sensitivityValue":1.5,"strafeValue":0.5})";
  struct Case {
    std::string json;
    std::string error;
  };
  // Errors give the path to the fault, such as values[0].soundOn. The first text is 14 characters
  // long, so offset 14 is its end, where the parser still wanted more. 2147483648 is 2^31, one
  // above the largest Int32. 1e39 would fit a double but not a float, and it is refused while the
  // JSON is parsed, so that error carries no path.
  const Case cases[] = {
      {"{\"messages\": [", "invalid JSON at offset 14"},
      {"[]", "expected an object with \"messages\" and \"values\""},
      {R"({"messages":[],"values":[]})", "messages: a save file holds at least one message"},
      {R"({"messages":["int"],"values":[1],"extra":0})", "unknown member \"extra\""},
      {R"({"messages":["int","int"],"values":[1]})", "values: holds 1 values for 2 messages"},
      {R"({"messages":["ints"],"values":[1]})", "messages[0]: expected \"settings\", \"levels\", \"weapons\" or \"int\""},
      {R"({"messages":["int"],"values":[1.5]})", "values[0]: expected an Int32, found a fraction"},
      {R"({"messages":["int"],"values":[2147483648]})", "values[0]: out of the Int32 range"},
      {R"({"messages":["int"],"values":["7"]})", "values[0]: expected an Int32, found string"},
      {R"({"messages":["settings"],"values":[{"soundOn":1,"soundVolume":1,"sensitivityValue":1,"strafeValue":1}]})",
       "values[0].soundOn: expected true or false, found number"},
      {R"({"messages":["settings"],"values":[{"soundOn":true,"soundVolume":1e39,"sensitivityValue":1,"strafeValue":1}]})",
       "invalid JSON: number overflow parsing '1e39'"},
      {R"({"messages":["settings"],"values":[{"soundOn":true,"soundvolume":1,"sensitivityValue":1,"strafeValue":1}]})",
       "values[0]: unknown member \"soundvolume\""},
      {R"({"messages":["settings"],"values":[{"soundOn":true,"sensitivityValue":1,"strafeValue":1}]})",
       "values[0]: missing member \"soundVolume\""},
      {R"({"messages":["levels"],"values":[[{"sectionName":3}]]})", "values[0][0]: missing member \"levelID\""},
      {R"({"messages":["weapons"],"values":[{}]})", "values[0]: expected an array, found object"},
      {R"({"messages":["levels"],"values":[[]],"lists":[]})", "lists: holds 0 entries for 1 list messages"},
      {R"({"messages":["levels","settings"],"values":[[],)" + settings + R"(],"lists":[{"capacity":-1,"version":0}]})",
       "lists[0].capacity: capacity -1 is smaller than the list's 0 records"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "JSON nested deeper than 16 levels"},
  };
  for (const Case& c : cases) {
    try {
      DocumentRoots(c.json);
      // Reached only if the document was accepted. An exception of another type is not caught
      // below and fails the test as well, so every fault has to surface as a DocumentError.
      ADD_FAILURE() << c.json;
    } catch (const DocumentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what() << "\n  wanted: " << c.error;
    }
  }
}

}  // namespace
}  // namespace fieldops

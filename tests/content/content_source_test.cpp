// Where the data assets come from: the built-in copy is the shipped folder byte for byte, and a
// folder given instead is what the game reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content/content_data.h"
#include "content/content_error.h"
#include "content/content_source.h"
#include "content_test_support.h"
#include "embedded/content.h"

namespace fieldops {
namespace {

using testing::DataCopy;
using testing::ShippedDataDir;

// Checks both kinds of ContentSource, the built-in copy and a folder, by loading from each. The
// first test walks the shipped folder, compares every JSON file with its built-in twin and then
// compares the two sets of names. The other tests each change a DataCopy of their own, so the
// shipped folder stays untouched.
TEST(ContentSource, TheBuiltInFilesAreTheShippedFolderByteForByte) {
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedDataDir())) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().filename().string();
    shipped.insert(name);
    // Binary mode keeps line endings as they are, which a byte comparison needs.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto built = embedded::content::Find(name);
    ASSERT_TRUE(built.has_value()) << name << " is not built in";
    EXPECT_EQ(std::string(*built), bytes) << name;
  }
  const auto names = embedded::content::Names();
  // The loop finds shipped files that are not built in; this also catches a built-in file the
  // folder does not have.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), shipped);
  EXPECT_NO_THROW(LoadContent(ContentSource::BuiltIn()));
}

TEST(ContentSource, AFolderGivenInsteadIsWhatIsRead) {
  DataCopy data;
  data.Edit(content_files::kTips, [](nlohmann::json& j) { j["tips"] = {"only this tip"}; });
  const ContentData c = LoadContent(ContentSource::Folder(data.path()));
  ASSERT_EQ(c.tips.tips.size(), 1u);
  EXPECT_EQ(c.tips.tips[0], "only this tip");
  // The built-in tips must differ in number, or the single tip above would not prove that the
  // folder was read.
  EXPECT_NE(LoadContent(ContentSource::BuiltIn()).tips.tips.size(), 1u);
}

TEST(ContentSource, AFolderMissingAFileNamesTheFileAndTheFolder) {
  DataCopy data;
  std::filesystem::remove(data.path() / std::string(content_files::kGame));
  try {
    LoadContent(ContentSource::Folder(data.path()));
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), content_files::kGame);
    EXPECT_NE(std::string(e.what()).find(data.path().string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace fieldops

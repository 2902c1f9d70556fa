#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <optional>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/storage/storage.h"
#include "support/data_folder.h"

namespace fieldops {
namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // The path must be set before a test body makes its first engine, or the store would work
  // outside the test's own folder.
  void SetUp() override { Storage::SetPersistentDataPath(folder.path().string()); }
  testing::DataFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAnEngineRestartOnlyWhenSaved) {
  {
    Engine engine;
    PreferenceStore::SetInt("kept", 7);
    // The key holds the characters that separate entries in the file, an equals sign and a line
    // break, so it comes back whole only if they are escaped.
    PreferenceStore::SetInt("we ird=key\n", -3);
    engine.SetApplicationPaused(true);  // saves
    // The first engine ends without quitting, so this value is dropped with it.
    PreferenceStore::SetInt("lost", 1);  // never saved
  }
  Engine engine;
  EXPECT_EQ(PreferenceStore::GetInt("kept", 0), 7);
  EXPECT_EQ(PreferenceStore::GetInt("we ird=key\n", 0), -3);
  EXPECT_FALSE(PreferenceStore::HasKey("lost"));
  EXPECT_EQ(PreferenceStore::GetInt("lost", 42), 42);
}

TEST_F(PreferenceStoreTest, QuitSavesAndDeleteAllEmpties) {
  {
    Engine engine;
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::DeleteKey("a");
    engine.Quit();
  }
  {
    Engine engine;
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);
    PreferenceStore::DeleteAll();
    EXPECT_EQ(PreferenceStore::Count(), 0);
    ASSERT_TRUE(PreferenceStore::Save());
  }
  Engine engine;
  EXPECT_EQ(PreferenceStore::Count(), 0);
}

TEST_F(PreferenceStoreTest, AGarbledFileIsSetAsideAndTheStoreStartsEmpty) {
  // One bad line discards the whole file, even after a good one. A last line without its line
  // break counts as damaged, as do a number too large for an int and an unknown escape.
  for (const char* garbage : {"a=1\nb=not a number\n", "no separator\n", "a=1", "a=99999999999\n", "\\q=1\n"}) {
    std::ofstream(folder.path() / PreferenceStore::kFileName, std::ios::trunc) << garbage;
    Engine engine;
    LogCapture log;
    EXPECT_EQ(PreferenceStore::Count(), 0) << garbage;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / PreferenceStore::kFileName)) << garbage;
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with("prefs.txt.corrupt-")) {
        setAside = true;
        // Removed so that the next round can only find the file it set aside itself.
        std::filesystem::remove(entry.path());
      }
    }
    EXPECT_TRUE(setAside) << garbage;
  }
}

// A file larger than the store reads, or one that cannot be read at all, is set aside like a
// garbled one: a save afterwards writes a fresh file and never over it.
TEST_F(PreferenceStoreTest, AFileTooLargeOrUnreadableIsSetAsideNotReplaced) {
  const auto path = folder.path() / PreferenceStore::kFileName;
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"over 4 MiB", [](const std::filesystem::path& p) {
         std::ofstream(p, std::ios::trunc) << "a=1\n";
         // One byte past the limit. The first line is valid, so the size alone must cause the
         // refusal.
         std::filesystem::resize_file(p, PreferenceStore::kMaxFileBytes + 1);
       }},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(path);
    {
      Engine engine;
      LogCapture log;
      EXPECT_EQ(PreferenceStore::Count(), 0);
      EXPECT_TRUE(log.Contains(LogType::Error, "prefs.txt"));
      PreferenceStore::SetInt("fresh", 1);
      EXPECT_TRUE(PreferenceStore::Save());
    }
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with("prefs.txt.corrupt-")) {
        ++setAside;
        // The entry may be a folder with contents, which a plain remove would refuse.
        std::filesystem::remove_all(entry.path());
      }
    }
    EXPECT_EQ(setAside, 1);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "fresh=1\n");
    std::filesystem::remove(path);
  }
}

TEST_F(PreferenceStoreTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
  {
    Engine engine;
    PreferenceStore::SetInt("a", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    // Failing at the rename means the new content never takes the old file's place.
    Storage::SetFaultHook([](WriteStep step, const std::filesystem::path&) { return step == WriteStep::Rename; });
    PreferenceStore::SetInt("a", 2);
    EXPECT_FALSE(PreferenceStore::Save());
    // The hook is not tied to the engine, so it is cleared here to keep it from failing later
    // saves.
    Storage::SetFaultHook({});
  }
  Engine engine;
  EXPECT_EQ(PreferenceStore::GetInt("a"), 1);
}

}  // namespace
}  // namespace fieldops

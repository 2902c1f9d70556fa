/*
 * Exercises file storage against a real directory: atomic writes, bounded reads and setting
 * damaged files aside. The fixture points the static Storage at a folder of its own, and the tests
 * then steer a write through two hooks, one that makes a chosen step fail and one that reports the
 * points passed. Results are checked on disk through a separate reader, not through Storage alone.
 * Because the hooks are shared static state, they are cleared after each test.
 */
#include "engine/storage/storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/data_folder.h"

namespace fieldops {
namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StorageTest : public ::testing::Test {
 protected:
  // The "data" subfolder is named but not created here; the first two failure-path tests depend on
  // its absence or replace it with a file.
  void SetUp() override { Storage::SetPersistentDataPath((folder.path() / "data").string()); }
  void TearDown() override {
    // A hook may capture a test's locals by reference, so it must not stay installed for the next
    // test.
    Storage::SetFaultHook({});
    Storage::SetKillPointHook({});
  }
  testing::DataFolder folder;
};

TEST_F(StorageTest, WriteCreatesTheMissingDataFolder) {
  Storage::WriteFileAtomic(Storage::PathOf("a.file"), "hello");
  EXPECT_EQ(Slurp(Storage::PathOf("a.file")), "hello");
  EXPECT_FALSE(std::filesystem::exists(Storage::PathOf("a.file.tmp")));
}

TEST_F(StorageTest, AFailureAtAnyStepLeavesTheOldFileWhole) {
  // The counter is static and may already hold earlier failures, so only the difference is
  // compared.
  const std::uint64_t failedBefore = Storage::failedWriteCount();
  for (WriteStep failing : {WriteStep::CreateTemp, WriteStep::WriteTemp, WriteStep::Flush, WriteStep::Rename}) {
    const auto path = Storage::PathOf("save.file");
    // Removes the fault of the previous round; otherwise the write that prepares the old contents
    // would fail too.
    Storage::SetFaultHook({});
    Storage::WriteFileAtomic(path, "old contents");
    Storage::SetFaultHook([failing](WriteStep step, const std::filesystem::path&) { return step == failing; });
    EXPECT_THROW(Storage::WriteFileAtomic(path, "new"), StorageError) << static_cast<int>(failing);
    EXPECT_EQ(Slurp(path), "old contents") << static_cast<int>(failing);
    EXPECT_FALSE(std::filesystem::exists(Storage::PathOf("save.file.tmp")));
  }
  // One failing write for each of the four steps gives 4.
  EXPECT_EQ(Storage::failedWriteCount() - failedBefore, 4u) << "every failed write is counted";
  EXPECT_FALSE(Storage::firstWriteError().empty());
}

TEST_F(StorageTest, AFileWhereTheFolderShouldBeIsReportedByPath) {
  // The temporary stream closes at the end of the statement, leaving a regular file where the
  // folder is wanted.
  std::ofstream(folder.path() / "data") << "not a folder";
  try {
    Storage::WriteFileAtomic(Storage::PathOf("a.file"), "x");
    FAIL() << "expected an error";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find((folder.path() / "data").string()), std::string::npos) << e.what();
  }
}

TEST_F(StorageTest, KillPointsComeInWriteOrder) {
  std::vector<std::string> seen;
  Storage::SetKillPointHook([&](std::string_view point, const std::filesystem::path&) { seen.emplace_back(point); });
  Storage::WriteFileAtomic(Storage::PathOf("a.file"), "x");
  EXPECT_EQ(seen, (std::vector<std::string>{"after-temp-write", "after-flush", "after-rename"}));
}

TEST_F(StorageTest, ReadFileIsBoundedAndTellsMissingFromBroken) {
  EXPECT_FALSE(Storage::ReadFile(Storage::PathOf("none"), 10).has_value());
  Storage::WriteFileAtomic(Storage::PathOf("big"), std::string(100, 'x'));
  // The limit is inclusive: 100 bytes fail against 99 and pass against 100.
  EXPECT_THROW(Storage::ReadFile(Storage::PathOf("big"), 99), StorageError);
  EXPECT_EQ(Storage::ReadFile(Storage::PathOf("big"), 100)->size(), 100u);
  std::filesystem::create_directories(Storage::PathOf("dir"));
  EXPECT_THROW(Storage::ReadFile(Storage::PathOf("dir"), 10), StorageError);
}

TEST_F(StorageTest, SetAsideKeepsTheBytesUnderANewName) {
  Storage::WriteFileAtomic(Storage::PathOf("bad.file"), "garbage");
  const auto aside = Storage::SetAside(Storage::PathOf("bad.file"), "test");
  EXPECT_FALSE(std::filesystem::exists(Storage::PathOf("bad.file")));
  EXPECT_NE(aside.filename().string().find("bad.file.corrupt-"), std::string::npos);
  EXPECT_EQ(Slurp(aside), "garbage");
}

}  // namespace
}  // namespace fieldops

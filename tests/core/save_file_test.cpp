/*
 * Checks what SaveFile does with a file it cannot load, using a real folder on disk. The fixture's
 * decoder throws on every call, so no load in these tests can succeed, and a counter shows whether
 * any bytes reached it. The tests put a damaged file, an oversized one, a directory or nothing at
 * the save's path, call Load, and then look at the result, the log, the entries renamed with
 * ".corrupt-" and whether saving is still allowed. Saving stays blocked only while damaged bytes
 * remain at the original path.
 */
#include "core/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/codec/codec_error.h"
#include "core_test_support.h"
#include "engine/debug.h"
#include "engine/storage/storage.h"

namespace fieldops {
namespace {

using testing::DataFolder;

class SaveFileTest : public ::testing::Test {
 protected:
  // The reported offset is half the size of the data, so the logged number also proves that the
  // whole file reached the decoder: 40 bytes must give offset 20.
  SaveFile::LoadResult LoadRefusing() {
    return file.Load([this](std::span<const std::uint8_t> data) {
      ++decodes;
      throw CodecError("unknown record byte 0x42", data.size() / 2);
    });
  }

  // Members are built in this order and destroyed in reverse, so the folder and the log capture
  // exist before the SaveFile and outlive it.
  DataFolder folder;
  LogCapture log;
  SaveFile file{"GlobalDataFile.file"};
  int decodes = 0;
};

TEST_F(SaveFileTest, AFileThatDoesNotDecodeIsSetAsideWithTheFaultLogged) {
  const std::vector<std::uint8_t> bytes(40, 0x42);
  folder.WriteBytes("GlobalDataFile.file", bytes);
  EXPECT_EQ(LoadRefusing(), SaveFile::LoadResult::Failed);
  EXPECT_TRUE(log.Contains(LogType::Error, "GlobalDataFile.file: cannot load: unknown record byte 0x42 at offset 20"));
  const auto aside = folder.Entries("GlobalDataFile.file.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(log.Contains(LogType::Error, aside[0]));
  EXPECT_EQ(folder.ReadBytes(aside[0]), bytes);
  // Saving stays allowed because the damaged bytes now live under another name, where a new save
  // cannot overwrite them.
  EXPECT_TRUE(file.canSave());

  // A second damaged file in the same run gets a name of its own.
  folder.WriteBytes("GlobalDataFile.file", bytes);
  EXPECT_EQ(LoadRefusing(), SaveFile::LoadResult::Failed);
  EXPECT_EQ(folder.Entries("GlobalDataFile.file.corrupt-").size(), 2u);
}

TEST_F(SaveFileTest, AFileTooLargeToBeASaveIsNotReadButSetAside) {
  folder.WriteBytes("GlobalDataFile.file", {1});
  // Growing the file by resizing avoids writing all that content; one byte past the limit is the
  // smallest size that must be refused.
  std::filesystem::resize_file(folder.path() / "GlobalDataFile.file", SaveFile::kMaxBytes + 1);
  EXPECT_EQ(LoadRefusing(), SaveFile::LoadResult::Failed);
  EXPECT_EQ(decodes, 0);
  EXPECT_FALSE(folder.Has("GlobalDataFile.file"));
  EXPECT_EQ(folder.Entries("GlobalDataFile.file.corrupt-").size(), 1u);
}

TEST_F(SaveFileTest, AFolderWhereTheFileShouldBeIsMovedAsideSoSavingWorksAgain) {
  std::filesystem::create_directories(folder.path() / "GlobalDataFile.file");
  EXPECT_EQ(LoadRefusing(), SaveFile::LoadResult::Failed);
  EXPECT_TRUE(log.Contains(LogType::Error, "GlobalDataFile.file"));
  // A directory left at this path would stop a file from taking its place, so a successful save
  // proves that it was moved.
  EXPECT_TRUE(file.Save(std::vector<std::uint8_t>{7}));
  EXPECT_EQ(folder.ReadBytes("GlobalDataFile.file"), std::vector<std::uint8_t>{7});
}

TEST_F(SaveFileTest, ADamagedFileThatCannotBeSetAsideIsNeverSavedOver) {
  // A data folder so deep that the file's own path fits the system's limit but its ".corrupt-"
  // name does not: the rename aside fails as it would on a broken device.
  std::filesystem::path deep = folder.path();
  while (deep.string().size() + 201 < 4060) deep /= std::string(200, 'd');
  // Each loop step adds 201 characters, a separator and 200 letters; this last component fills the
  // rest to exactly 4060. The 19-character file name and its separator make 4080, within Linux's
  // 4096 with the terminator, while ".corrupt-" brings it to 4089 and leaves only six characters
  // for the rest of the name.
  deep /= std::string(4060 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 4060u);
  std::filesystem::create_directories(deep);
  Storage::SetPersistentDataPath(deep.string());
  const std::vector<std::uint8_t> bytes(12, 0x42);
  Storage::WriteFileAtomic(file.path(), bytes);

  EXPECT_EQ(LoadRefusing(), SaveFile::LoadResult::Failed);
  EXPECT_FALSE(file.canSave());
  EXPECT_TRUE(log.Contains(LogType::Error, "could not be set aside"));
  EXPECT_FALSE(file.Save(std::vector<std::uint8_t>{1, 2, 3}));
  // CommitAll is a second way to write the same file, so it has to respect the block as Save does.
  std::array<SaveFile::Entry, 1> entries = {SaveFile::Entry{&file, std::vector<std::uint8_t>{1}}};
  SaveFile::CommitAll(entries);
  EXPECT_EQ(*Storage::ReadFile(file.path(), 100), bytes);
  // Once the file is deleted (the reset) there is nothing left to protect.
  EXPECT_TRUE(file.Delete());
  EXPECT_TRUE(file.Save(std::vector<std::uint8_t>{1, 2, 3}));
  // The data path is set through a static call and would otherwise still point at the deep folder
  // after this test.
  Storage::SetPersistentDataPath(folder.path().string());
}

TEST_F(SaveFileTest, MissingFileIsTheNormalFirstStartAndDeletingItIsNoError) {
  EXPECT_EQ(LoadRefusing(), SaveFile::LoadResult::Missing);
  EXPECT_TRUE(file.Delete());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace fieldops

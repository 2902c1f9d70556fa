/*
 * Compares what files::Find returns with the same files read from EMBED_FILES_DIR, then checks the
 * lookup around it: the name list, paths that must not be found and the absent file reported by
 * Missing.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "embedded/test_files.h"

namespace fieldops {
namespace {

namespace files = embedded::test_files;

std::string ReadBytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(EMBED_FILES_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedFiles, EveryFileKeepsItsBytesExactly) {
  for (const char* name : {"all_bytes.bin", "empty.txt", "sub/name with space.txt"}) {
    const auto bytes = files::Find(name);
    ASSERT_TRUE(bytes.has_value()) << name;
    EXPECT_EQ(std::string(*bytes), ReadBytes(name)) << name;
  }
  EXPECT_EQ(files::Find("all_bytes.bin")->size(), 768u);
  EXPECT_TRUE(files::Find("empty.txt")->empty());
}

TEST(EmbeddedFiles, NamesAreSortedOnceEachAndUnknownPathsAreNotFound) {
  const auto names = files::Names();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // adjacent_find sees only neighbouring duplicates, so this proves uniqueness because the list is
  // sorted.
  EXPECT_TRUE(std::adjacent_find(names.begin(), names.end()) == names.end());
  // Near misses: a stem, a directory, a leading slash, a file known only as missing, and "zzz",
  // which sorts after the three real names.
  for (const char* name : {"", "all_bytes", "sub", "sub/", "/all_bytes.bin", "never_there.js", "zzz"}) {
    EXPECT_FALSE(files::Find(name).has_value()) << name;
  }
}

TEST(EmbeddedFiles, AnAbsentOptionalFileIsListedAsMissing) {
  const auto missing = files::Missing();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], "never_there.js");
}

}  // namespace
}  // namespace fieldops

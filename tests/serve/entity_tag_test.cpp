// Entity tags and the If-None-Match check: which header values let a reload skip a file's body.

#include "serve/entity_tag.h"

#include <string>

#include <gtest/gtest.h>

#include "serve/static_files.h"

namespace fieldops::serve {
namespace {

TEST(EntityTag, FollowsTheBytesAndNothingElse) {
  const std::string tag = EntityTagOf("export const ok = true;\n");
  EXPECT_EQ(tag, EntityTagOf(std::string("export const ok = true;\n")));
  EXPECT_EQ(tag.front(), '"');
  EXPECT_EQ(tag.back(), '"');
  // One byte changed, of the same length; one byte more; nothing at all.
  EXPECT_NE(tag, EntityTagOf("export const ok = true;\r"));
  EXPECT_NE(tag, EntityTagOf("export const ok = true;\n\n"));
  EXPECT_NE(EntityTagOf(""), EntityTagOf(std::string(1, '\0')));
}

TEST(EntityTag, TheTableTagsEachFileOnceAndAgainWhenReplaced) {
  StaticFiles files;
  files.Add("js/main.js", "one");
  const std::string before(files.Find("/js/main.js")->entityTag);
  EXPECT_EQ(before, EntityTagOf("one"));
  files.AddOwned("js/main.js", std::string("two"));
  EXPECT_EQ(files.Find("/js/main.js")->entityTag, EntityTagOf("two"));
  EXPECT_NE(files.Find("/js/main.js")->entityTag, before);
}

struct NoneMatchCase {
  const char* header;
  bool hits;
};

class NoneMatch : public ::testing::TestWithParam<NoneMatchCase> {};

constexpr const char* kTag = "\"0000000000000003-abc\"";

TEST_P(NoneMatch, MatchesOnlyAWellFormedListNamingTheTag) {
  EXPECT_EQ(NoneMatchHits(GetParam().header, kTag), GetParam().hits) << "If-None-Match: " << GetParam().header;
}

const NoneMatchCase kCases[] = {
    {"\"0000000000000003-abc\"", true},
    {"W/\"0000000000000003-abc\"", true},
    {"*", true},
    {"  *  ", true},
    {"\"other\", \"0000000000000003-abc\"", true},
    {"\"0000000000000003-abc\",\"other\"", true},
    {" , \"0000000000000003-abc\" ,, ", true},
    {"\"other\"", false},
    {"\"0000000000000003-ab\"", false},
    {"0000000000000003-abc", false},                      // unquoted
    {"\"0000000000000003-abc", false},                     // unterminated
    {"\"0000000000000003-abc\" \"other\"", false},         // no comma between
    {"\"0000000000000003-abc\"x", false},                  // trailing garbage
    {"w/\"0000000000000003-abc\"", false},                 // the weak prefix is upper case
    {"\"0000000000000003-abc\", *", false},                // "*" stands alone
    {"*, \"0000000000000003-abc\"", false},
    {"\"00000000 00000003-abc\"", false},                  // a space is no tag character
    {"", false},
    {" , ", false},
};

INSTANTIATE_TEST_SUITE_P(Table, NoneMatch, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace fieldops::serve

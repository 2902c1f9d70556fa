// Messages built to break the reader: each fails with a clear reason at the offset of the
// fault, without allocating what the message merely claims.

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core/codec/codec_test_support.h"

namespace fieldops::testing {
namespace {

using B = MessageBuilder;
// The largest count a signed 32-bit field can claim.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
// Marks a case whose offset is not checked. No message here is long enough for it to be a real
// offset.
constexpr std::size_t kAnyOffset = std::numeric_limits<std::size_t>::max();
// Where LevelListFrame puts the list record: after the header (17) and the library (77).
constexpr std::size_t kListRecordAt = 94;

// One broken message and the error it must cause. The message is built inside the test, so the
// expected offset can be measured while the bytes are appended.
struct HostileCase {
  // Becomes the test's name, so it must be unique in the table and hold only letters, digits and
  // underscores.
  const char* name;
  // Builds the message; returns the offset the error must name (or npos for "don't care").
  std::function<std::size_t(B&)> build;
  const char* reason;  // a part of the error's reason
};

// A row that stores m.size() before it appends the faulty field expects the error at the start of
// that field. The bytes before it must be well formed, or the reader would stop earlier with
// another reason.
const HostileCase kCases[] = {
    {"HugeStringLength",
     [](B& m) {
       // Each length byte carries seven bits: four times 0xFF gives 28 set bits and 0x07 three
       // more, 31 in all. The offset is that of the length, not of the text after it.
       m.Header().Library().U8(0x05).I32(1);
       const std::size_t at = m.size();
       m.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).U8('S');  // 2^31 - 1 bytes claimed
       return at;
     },
     "truncated class name (2147483647 bytes declared, 1 left)"},
    {"StringLengthOverflowingInt32",
     [](B& m) {
       m.Header().Library().U8(0x06).I32(5);
       const std::size_t at = m.size();
       // Here the fifth byte adds seven bits instead of three, so the length needs 35 bits and no
       // signed 32-bit integer can hold it.
       m.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F);
       return at;
     },
     "invalid string length"},
    {"HugeMemberCount",
     [](B& m) {
       m.Header().Library().U8(0x05).I32(1).Text("SettingsValues");
       const std::size_t at = m.size();
       // A single byte follows the claimed count.
       m.I32(kMaxInt).End();
       return at;
     },
     "member count 2147483647 cannot fit"},
    {"MoreMembersThanAnyClassHas",
     [](B& m) {
       m.Header().U8(0x04).I32(1).Text("Wide");
       const std::size_t at = m.size();
       m.I32(5000);
       // Two bytes follow for each claimed member, 10000 in all, so the count must fail on the
       // fixed limit and not for want of data as in the row before.
       for (int i = 0; i < 5000; ++i) m.Text("").U8(1);
       return at;
     },
     "class with 5000 members; at most 4096 are accepted"},
    {"HugeArrayLengthWithTooFewEntries",
     [](B& m) {
       // The null run covers ten entries and then the message stops without an end record, so the
       // fault is at the very end of the bytes.
       m.LevelListFrame(0, kMaxInt).U8(0x0D).U8(10);
       return m.size();
     },
     "truncated array entry"},
    {"ListSizeBeyondItsArray",
     [](B& m) {
       // The run of two nulls fills the array of two, leaving the size as the one contradiction.
       // It is a member of the list, hence the list record's offset.
       m.LevelListFrame(5, 2).U8(0x0D).U8(2).End();
       return kListRecordAt;  // the list record
     },
     "list size 5 exceeds its element array's length 2"},
    {"ListSizeBeyondTheFixedMaximum",
     [](B& m) {
       // Size and array length agree and one null run fills the array, so neither the bounds check
       // nor a truncated array can be the reason; the fixed maximum has to be.
       m.LevelListFrame(kMaxInt, kMaxInt).U8(0x0E).I32(kMaxInt).End();
       return kListRecordAt;
     },
     "list of 2147483647 records is longer than the 65536 this reader accepts"},
    {"NegativeListSize",
     [](B& m) {
       m.LevelListFrame(-1, 0).End();
       return kListRecordAt;
     },
     "negative list size -1"},
    {"NullEntryInsideTheList",
     [](B& m) {
       // Size 1 puts entry 0 inside the list. Null entries are accepted past the size, as in the
       // over-capacity lists, but not before it.
       m.LevelListFrame(1, 1);
       const std::size_t at = m.size();
       m.Null().End();
       return at;
     },
     "list entry 0 is null"},
    {"NullRunOverrunningTheArray",
     [](B& m) {
       m.LevelListFrame(0, 3);
       const std::size_t at = m.size();
       m.U8(0x0D).U8(4).End();
       return at;
     },
     "run of 4 null entries overruns the array's 3 entries"},
    {"UndefinedObjectId",
     [](B& m) {
       m.LevelListFrame(1, 1);
       // The offset of the reference itself, although the id can be known to be undefined only
       // once the whole message is read.
       const std::size_t at = m.size();
       m.Reference(7).End();
       return at;
     },
     "reference to undefined object id 7"},
    {"UndefinedRoot",
     [](B& m) {
       m.Header(42).End();
       // The root id follows the header's one-byte record type.
       return std::size_t{1};
     },
     "root object id 42 is never defined"},
    {"ListHoldingItselfAsItsArray",
     [](B& m) {
       // `_items` names the list itself.
       m.Header().Library().ClassRecord(true, 1,
                                        "System.Collections.Generic.List`1[[LevelDetails, Assembly-Velmira, "
                                        "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]",
                                        {B::Class("_items", "LevelDetails[]", 2), B::Primitive("_size", 8),
                                         B::Primitive("_version", 8)});
       const std::size_t at = m.size();
       // Object 1 exists, so the reference resolves; its type is what is wrong.
       m.Reference(1).I32(0).I32(0).End();
       return at;
     },
     "member '_items' refers to object 1, which is List<LevelDetails>, not LevelDetails[]"},
    {"ElementOfTheWrongClass",
     [](B& m) {
       m.LevelListFrame(1, 1);
       const std::size_t at = m.size();
       // The reference comes before the object it names, so the class is checked after reading on,
       // yet the error points back at the reference.
       m.Reference(4).ClassRecord(false, 4, "Weapon", {}).End();
       return at;
     },
     "list entry 0 refers to object 4, which is Weapon, not LevelDetails"},
    {"GameClassOfAnotherLibrary",
     [](B& m) {
       // A second library under id 3. The class name is a known one, so the library alone makes it
       // unknown.
       m.Header().Library().U8(0x0C).I32(3).Text("Assembly-CSharp");
       const std::size_t at = m.size();
       m.ClassRecord(false, 1, "SettingsValues", {}, 3).End();
       return at;
     },
     "class 'SettingsValues' of library 'Assembly-CSharp' names no known type"},
    {"UnknownRecordByte",
     [](B& m) {
       m.Header();
       const std::size_t at = m.size();
       m.U8(0x2F).End();
       return at;
     },
     "unknown record type 0x2F"},
    {"ClassWithoutMemberTypes",
     [](B& m) {
       m.Header();
       const std::size_t at = m.size();
       m.U8(0x03).I32(1).Text("SettingsValues").I32(0).I32(2).End();
       return at;
     },
     "unsupported record type 0x03"},
    {"DuplicateObjectId",
     [](B& m) {
       // The header takes 17 bytes, one for the type and four for each of four integers, so the
       // first string starts at offset 17, as the reason says.
       m.Header().String(5, "a");
       const std::size_t at = m.size();
       m.String(5, "b").End();
       return at;
     },
     "object id 5 defined twice (first at offset 17)"},
    {"DuplicateLibraryId",
     [](B& m) {
       m.Header().Library();
       const std::size_t at = m.size();
       m.Library().End();
       return at;
     },
     "library id 2 defined twice"},
    {"UndefinedLibrary",
     [](B& m) {
       m.Header().ClassRecord(false, 1, "SettingsValues", {}, 9);
       // With no members, the record ends in its four-byte library id, so the id starts four bytes
       // before the end.
       return m.size() - 4;
     },
     "undefined library id 9"},
    {"ClassWithIdOfUnknownMetadata",
     [](B& m) {
       m.Header().U8(0x01).I32(1);
       // Taken after the record type and the object id, so it is the offset of the metadata id.
       const std::size_t at = m.size();
       m.I32(3).End();
       return at;
     },
     "ClassWithId refers to metadata id 3, which no earlier class record defines"},
    {"NullRunAsAMemberValue",
     [](B& m) {
       m.Header().ClassRecord(true, 1, "System.Int32", {B::Object("value")});
       const std::size_t at = m.size();
       m.U8(0x0D).U8(3).End();
       return at;
     },
     "run of null entries outside an array"},
    {"NestingBeyondTheLimit",
     [](B& m) {
       m.Header();
       // Each object holds the next one inline in a member the reader drops.
       for (int depth = 0; depth < 40; ++depth) m.ClassRecord(true, depth + 1, "System.Int32", {B::Object("inner")});
       return kAnyOffset;
     },
     "objects nested more than 32 deep"},
    {"WrongFormatVersion",
     [](B& m) {
       m.U8(0x00).I32(1).I32(-1).I32(2).I32(0).End();
       // One byte of record type and two four-byte ids come before the major version, so it starts
       // at offset 9.
       return std::size_t{9};
     },
     "unsupported format version 2.0"},
    {"NotAStreamHeader",
     [](B& m) {
       m.U8(0x0B);
       return std::size_t{0};
     },
     "expected a stream header, found record type 0x0B"},
    {"StringWhereAnUpgradeRecordBelongs",
     [](B& m) {
       m.Header().Library().ClassRecord(true, 1,
                                        "System.Collections.Generic.List`1[[Weapon, Assembly-Velmira, "
                                        "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]",
                                        {B::Class("_items", "Weapon[]", 2), B::Primitive("_size", 8),
                                         B::Primitive("_version", 8)});
       m.Reference(3).I32(1).I32(0).ClassArray(3, 1, "Weapon").Reference(4);
       m.ClassRecord(false, 4, "Weapon", {B::Class("weaponUpgradeSettings", "Weapon+WeaponUpgradeSettings", 2)});
       // The string stands inline as the member's value. The error still says it refers to object
       // 5, the string's own id.
       const std::size_t at = m.size();
       m.String(5, "not settings").End();
       return at;
     },
     "member 'weaponUpgradeSettings' refers to object 5, which is a string, not Weapon+WeaponUpgradeSettings"},
};

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, FailsWithItsReasonAndOffset) {
  const HostileCase& c = GetParam();
  B m;
  // Building comes first, since the expected offset is known only once the message exists.
  const std::size_t at = c.build(m);
  std::size_t position = 0;
  try {
    SaveRecordCodec::DeserializeAny(m.bytes(), position);
    FAIL() << "decoded";
  } catch (const CodecError& error) {
    // A substring match, so that a row need give just the telling part of the reason.
    EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
    if (at != kAnyOffset) {
      EXPECT_EQ(error.offset(), at) << error.what();
    }
    // A failed read leaves the caller's position where it was.
    EXPECT_EQ(position, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Messages, HostileTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Hostile, AHugeCapacityFilledByOneNullRunIsReadWithoutAllocatingIt) {
  B m;
  // The list is empty but its array claims 2147483647 entries, all covered by one five-byte run
  // record.
  m.LevelListFrame(0, kMaxInt).U8(0x0E).I32(kMaxInt).End();
  std::size_t position = 0;
  const LevelList list = SaveRecordCodec::Deserialize<LevelList>(m.bytes(), position);
  EXPECT_TRUE(list.items.empty());
  EXPECT_EQ(list.capacity, kMaxInt);
  // And writes back the same way, still without allocating it.
  std::vector<std::uint8_t> again;
  SaveRecordCodec::Serialize(again, list.items, ListShape{list.capacity, list.version});
  // Equal bytes mean that the writer, too, put the unused entries into a single run.
  EXPECT_EQ(again, m.bytes());
}

TEST(Hostile, ASharedStringCannotExpandPastTheLimit) {
  // One 10 000-byte name shared by 1000 records: 64 kB of message, 10 MB of text.
  const int records = 1000;
  B m;
  m.LevelListFrame(records, records);
  // The array holds references alone; the records 100 to 1099 follow it.
  for (int i = 0; i < records; ++i) m.Reference(100 + i);
  // The first record defines both the class layout and string 99, which the other 999 records
  // reuse.
  m.LevelClass(100).String(99, std::string(10000, 'n'));
  for (int k = 0; k < 10; ++k) m.I32(0);
  for (int i = 1; i < records; ++i) {
    // Nine bytes of record head, five of reference and 40 of integers: 54 bytes on the wire stand
    // for a record with 10000 bytes of text. The limit must therefore count the decoded size, not
    // the message's.
    m.ClassWithId(100 + i, 100).Reference(99);
    for (int k = 0; k < 10; ++k) m.I32(0);
  }
  m.End();
  std::size_t position = 0;
  try {
    SaveRecordCodec::Deserialize<LevelList>(m.bytes(), position);
    FAIL() << "decoded";
  } catch (const CodecError& error) {
    EXPECT_NE(error.reason().find("decoded records would take more than"), std::string::npos) << error.what();
  }
}

TEST(Hostile, WrongRootKindNamesBoth) {
  std::vector<std::uint8_t> bytes;
  // A plain int is written as a boxed Int32 root.
  SaveRecordCodec::Serialize(bytes, 5);
  std::size_t position = 0;
  try {
    SaveRecordCodec::Deserialize<LevelList>(bytes, position);
    FAIL();
  } catch (const CodecError& error) {
    EXPECT_EQ(error.reason(), "root is a boxed Int32, expected a list of LevelDetails");
    // The root record directly follows the 17-byte header.
    EXPECT_EQ(error.offset(), 17u);
    EXPECT_EQ(position, 0u);
  }
}

}  // namespace
}  // namespace fieldops::testing

// Writing and reading single messages: the exact bytes where they are fixed, round trips, and
// the reader's rules for members (by name, in any order, unknown ones dropped, missing ones 0).

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/codec/codec_test_support.h"

namespace fieldops::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts the places where needle occurs, overlapping ones included, since each search resumes one
// byte after the last match: "aa" occurs twice in "aaa". It knows nothing of record borders, so
// callers pass patterns long enough not to turn up by chance.
std::size_t Count(const Bytes& haystack, const Bytes& needle) {
  std::size_t n = 0;
  for (auto it = haystack.begin(); (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++it) ++n;
  return n;
}

// The four bytes of a value, lowest first: 250 gives FA 00 00 00 and -1 gives four times FF. The
// cast to unsigned makes the shifts plain bit moves for negative values too.
Bytes Le(std::int32_t v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The characters alone; where the format wants a length before them, the caller adds it.
Bytes Ascii(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Gives id to both levelID and sectionNum and leaves the other members at their construction
// defaults, so records with different ids never compare equal.
LevelDetails Level(std::string name, std::int32_t id) {
  LevelDetails level;
  level.sectionName = std::move(name);
  level.levelID = id;
  level.sectionNum = id;
  return level;
}

// Reads a buffer that must hold exactly one message. Leftover bytes are reported as a failure but
// the value is still returned; a CodecError passes through to the caller, which the rejection
// tests rely on.
template <class Root>
Root ReadOne(const Bytes& bytes) {
  std::size_t position = 0;
  Root root = SaveRecordCodec::Deserialize<Root>(bytes, position);
  EXPECT_EQ(position, bytes.size());
  return root;
}

TEST(Int32Message, TheValue250IsThe54BytesOfTheFormat) {
  Bytes out;
  SaveRecordCodec::Serialize(out, 250);
  // The header takes 17 bytes, the class record 32 (type 1, id 4, name 1 + 12, member count 4,
  // member name 1 + 7, type codes 2), the value 4 and the end record 1: 54 together.
  const Bytes expected = Concat({{0x00}, Le(1), Le(-1), Le(1), Le(0), {0x04}, Le(1), {0x0C}, Ascii("System.Int32"),
                                 Le(1), {0x07}, Ascii("m_value"), {0x00, 0x08}, Le(250), {0x0B}});
  // Checks the hand-built bytes first, so a slip in them is not taken for a fault of the writer.
  ASSERT_EQ(expected.size(), 54u);
  EXPECT_EQ(out, expected);
}

TEST(Int32Message, ExtremesRoundTrip) {
  for (std::int32_t value : {0, -1, 1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    Bytes out;
    SaveRecordCodec::Serialize(out, value);
    // The value is always four bytes wide, so the size does not depend on it.
    EXPECT_EQ(out.size(), 54u);
    EXPECT_EQ(ReadOne<std::int32_t>(out), value);
  }
}

TEST(Messages, BackToBackMessagesReadInOrder) {
  Bytes out;
  const SettingsValues settings{false, 0.25f, 3.0f, 0.125f};
  const std::vector<LevelDetails> levels = {Level("A", 0), Level("B", 1)};
  SaveRecordCodec::Serialize(out, settings);
  SaveRecordCodec::Serialize(out, levels);
  SaveRecordCodec::Serialize(out, -7);
  // Shared by the three reads: each starts where the one before stopped, and the last must reach
  // the end of the buffer.
  std::size_t position = 0;
  EXPECT_EQ(SaveRecordCodec::Deserialize<SettingsValues>(out, position), settings);
  EXPECT_EQ(SaveRecordCodec::Deserialize<LevelList>(out, position).items, levels);
  EXPECT_EQ(SaveRecordCodec::Deserialize<std::int32_t>(out, position), -7);
  EXPECT_EQ(position, out.size());
}

TEST(Lists, EmptyAndOverCapacityListsRoundTrip) {
  struct Case {
    std::size_t size;
    std::optional<std::int32_t> capacity;
    std::int32_t expectedCapacity;
  };
  // Without a given capacity the array is as long as the list. The others leave 4, 1, 2, 297 and
  // 69998 unused entries, which covers a single null as well as runs too long for a one-byte
  // count. A capacity of 70000 is also above the 65536 records a list may hold, which limits the
  // size and not the capacity.
  for (const Case& c : {Case{0, std::nullopt, 0}, Case{0, 4, 4}, Case{3, std::nullopt, 3}, Case{3, 4, 4},
                        Case{3, 5, 5}, Case{3, 300, 300}, Case{2, 70000, 70000}}) {
    SCOPED_TRACE(std::to_string(c.size) + " in " + std::to_string(c.expectedCapacity));
    std::vector<LevelDetails> levels;
    for (std::size_t i = 0; i < c.size; ++i) levels.push_back(Level("S" + std::to_string(i), static_cast<std::int32_t>(i)));
    Bytes out;
    SaveRecordCodec::Serialize(out, levels, ListShape{c.capacity, 9});
    const LevelList read = ReadOne<LevelList>(out);
    EXPECT_EQ(read.items, levels);
    EXPECT_EQ(read.capacity, c.expectedCapacity);
    EXPECT_EQ(read.version, 9);
  }
}

TEST(Lists, FiveRecordsCarryOneMemberListAndFourClassWithIds) {
  std::vector<LevelDetails> levels;
  for (int i = 0; i < 5; ++i) levels.push_back(Level("SECTION " + std::to_string(i), i));
  Bytes out;
  SaveRecordCodec::Serialize(out, levels);
  // The full class record, with id 4 and a name of 12 characters, appears for the first element
  // alone.
  EXPECT_EQ(Count(out, Concat({{0x05}, Le(4), {0x0C}, Ascii("LevelDetails")})), 1u);
  // The other elements are short records of type 0x01: their own id, then 4, the id of the element
  // whose layout they share.
  for (std::int32_t id = 5; id <= 8; ++id) EXPECT_EQ(Count(out, Concat({{0x01}, Le(id), Le(4)})), 1u) << id;
  EXPECT_EQ(ReadOne<LevelList>(out).items, levels);
}

TEST(Lists, PointerLikeElementsWriteTheSameBytes) {
  std::vector<LevelDetails> values = {Level("A", 0), Level("B", 1)};
  std::vector<std::shared_ptr<LevelDetails>> shared;
  std::vector<const LevelDetails*> raw;
  // By reference, because the raw pointers must point into values, which outlives the writes
  // below; the address of a loop copy would dangle.
  for (const LevelDetails& level : values) {
    shared.push_back(std::make_shared<LevelDetails>(level));
    raw.push_back(&level);
  }
  Bytes a, b, c;
  SaveRecordCodec::Serialize(a, values);
  SaveRecordCodec::Serialize(b, shared);
  SaveRecordCodec::Serialize(c, raw);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
}

TEST(Lists, AShapeThatCannotBeWrittenLeavesTheOutputAlone) {
  // A byte already in the output shows that a failed write neither clears it nor appends to it.
  Bytes out = {0xAA};
  const std::vector<LevelDetails> levels = {Level("A", 0), Level("B", 1)};
  // A capacity of 1 cannot hold two records, and the next one is negative. Both must be refused
  // before anything is written.
  EXPECT_THROW(SaveRecordCodec::Serialize(out, levels, ListShape{1, 0}), std::invalid_argument);
  EXPECT_THROW(SaveRecordCodec::Serialize(out, levels, ListShape{-1, 0}), std::invalid_argument);
  EXPECT_EQ(out, Bytes{0xAA});
}

TEST(Strings, ARepeatedStringIsWrittenOnceAndReferenced) {
  const std::vector<LevelDetails> levels = {Level("SHARED", 0), Level("SHARED", 1), Level("OTHER", 2)};
  Bytes out;
  SaveRecordCodec::Serialize(out, levels);
  // Level 4's name takes id 7; level 5's name refers to it.
  EXPECT_EQ(Count(out, Ascii("SHARED")), 1u);
  // The three records take ids 4 to 6, so the first string gets 7. The 6 before the text is its
  // length.
  EXPECT_EQ(Count(out, Concat({{0x06}, Le(7), {6}, Ascii("SHARED")})), 1u);
  EXPECT_EQ(Count(out, Concat({{0x09}, Le(7)})), 1u);
  const LevelList read = ReadOne<LevelList>(out);
  EXPECT_EQ(read.items[1].sectionName, "SHARED");
  EXPECT_EQ(read.items, levels);
}

TEST(Strings, LongRepeatsAreWrittenAgainAndStillReadBack) {
  // Long enough that the writer repeats the text instead of referring to the first copy.
  const std::string longName(200, 'x');
  const std::vector<LevelDetails> levels = {Level(longName, 0), Level(longName, 1)};
  Bytes out;
  SaveRecordCodec::Serialize(out, levels);
  // Each copy is exactly 200 characters long, so the overlapping search finds it just once.
  EXPECT_EQ(Count(out, Ascii(longName)), 2u);
  EXPECT_EQ(ReadOne<LevelList>(out).items, levels);
}

TEST(Strings, AbsentAndEmptyStringsStayDistinct) {
  Weapon weapon;
  // Null and empty are different values on the wire; a reader that merged them would change a
  // record on its next write.
  weapon.weaponName = std::nullopt;
  weapon.weaponDetails = "";
  Bytes out;
  SaveRecordCodec::Serialize(out, std::vector<Weapon>{weapon});
  const WeaponList read = ReadOne<WeaponList>(out);
  EXPECT_EQ(read.items.at(0).weaponName, std::nullopt);
  EXPECT_EQ(read.items.at(0).weaponDetails, std::optional<std::string>(""));
}

TEST(Strings, IllFormedUtf8IsReplacedNotPassedOn) {
  MessageBuilder m;
  m.LevelListFrame(1, 1).Reference(4).LevelClass(4);
  // The literals are split because a hex escape takes in every hex digit after it, and B and C are
  // hex digits.
  m.LevelValues(5, "A\xFF" "B\xE2\x82" "C\xC3\xA9", 0).End();
  const LevelList read = ReadOne<LevelList>(m.bytes());
  // The stray FF and the cut-off pair E2 82 each become one replacement character (EF BF BD), so
  // the pair does not give two. The complete sequence C3 A9 stays as it is.
  EXPECT_EQ(read.items.at(0).sectionName, "A\xEF\xBF\xBD" "B\xEF\xBF\xBD" "C\xC3\xA9");
}

TEST(Weapons, AWeaponWithoutUpgradesWritesNullAndReadsBackWithout) {
  Weapon with;
  with.weaponUpgradeSettings = WeaponUpgradeSettings{};
  with.weaponUpgradeSettings->damage = 12.5f;
  Weapon without;
  without.weaponName = "BARE";
  Bytes out;
  // The weapon without upgrades goes first, so the one with upgrades must still be read correctly
  // after a null member.
  SaveRecordCodec::Serialize(out, std::vector<Weapon>{without, with});
  const WeaponList read = ReadOne<WeaponList>(out);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_FALSE(read.items[0].weaponUpgradeSettings.has_value());
  EXPECT_EQ(read.items[1], with);
}

TEST(Floats, EveryBitPatternSurvives) {
  for (float value : {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::denorm_min(), 0.6f}) {
    SettingsValues settings{true, value, value, value};
    Bytes out;
    SaveRecordCodec::Serialize(out, settings);
    const SettingsValues read = ReadOne<SettingsValues>(out);
    // Compared as bits, since NaN is not equal to itself and -0.0 equals 0.0, so comparing floats
    // would fail on the first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.soundVolume), std::bit_cast<std::uint32_t>(value));
  }
}

// A settings message whose class record lists `members`, followed by `values`.
Bytes SettingsMessage(const std::vector<MessageBuilder::Member>& members, const std::function<void(MessageBuilder&)>& values) {
  MessageBuilder m;
  // The record's id is 1, the root that the header names. The values must follow in the order of
  // the members and with the widths of their declared types, as nothing here checks that they
  // match.
  m.Header().Library().ClassRecord(false, 1, "SettingsValues", members);
  values(m);
  m.End();
  return m.bytes();
}

TEST(Members, AreMatchedByNameInAnyOrder) {
  using B = MessageBuilder;
  // The values go out as strafeValue 0.75, soundOn, sensitivityValue 2 and soundVolume 0.5. Read
  // by position instead of name, they would land in the wrong fields.
  const Bytes bytes = SettingsMessage(
      {B::Primitive("strafeValue", 11), B::Primitive("soundOn", 1), B::Primitive("sensitivityValue", 11),
       B::Primitive("soundVolume", 11)},
      [](B& m) { m.F32(0.75f).U8(1).F32(2.0f).F32(0.5f); });
  EXPECT_EQ(ReadOne<SettingsValues>(bytes), (SettingsValues{true, 0.5f, 2.0f, 0.75f}));
}

TEST(Members, MissingOnesAreZeroNotTheConstructionDefaults) {
  using B = MessageBuilder;
  const Bytes bytes = SettingsMessage({B::Primitive("sensitivityValue", 11)}, [](B& m) { m.F32(2.0f); });
  // Zero means false for soundOn and 0 for both missing floats; the one member present keeps its
  // 2.
  EXPECT_EQ(ReadOne<SettingsValues>(bytes), (SettingsValues{false, 0.0f, 2.0f, 0.0f}));
}

TEST(Members, UnknownOnesOfEveryKindAreReadAndDropped) {
  using B = MessageBuilder;
  // Before and between the known members: an Int64, a string, an inline object of a known
  // class holding a string of its own, an Int32[] array, an Object member holding a boxed
  // Double, a Decimal and a Char.
  const Bytes bytes = SettingsMessage(
      {B::Primitive("old64", 9), B::Primitive("soundOn", 1), B::String("note"),
       B::Class("extra", "LevelDetails", 2), B::Primitive("soundVolume", 11), {"numbers", 7, {8}}, B::Object("boxed"), B::Primitive("price", 5),
       B::Primitive("letter", 3), B::Primitive("strafeValue", 11), B::Primitive("sensitivityValue", 11)},
      [](B& m) {
        // Two 32-bit halves make up the eight bytes of the Int64.
        m.I32(1).I32(2);  // old64
        m.U8(1);          // soundOn
        m.String(10, "dropped note");
        // The inline object declares its own members, which are not those of LevelDetails, and
        // must be skipped by that declaration.
        m.ClassRecord(false, 11, "LevelDetails", {B::String("inner"), B::Primitive("n", 8)}).String(12, "inner text").I32(5);
        m.F32(0.25f);                                        // soundVolume
        // Id 13, length 3, element type 8 (Int32), then the three bare values.
        m.U8(0x0F).I32(13).I32(3).U8(8).I32(1).I32(2).I32(3);  // ArraySinglePrimitive
        m.U8(0x08).U8(6).I32(0).I32(0);                      // MemberPrimitiveTyped Double
        // A Decimal travels as text with a length before it, not as a fixed number of bytes.
        m.Text("12.50");                                     // Decimal
        // One Char of two bytes: its width follows from its UTF-8 encoding.
        m.U8(0xC3).U8(0xA9);                                 // Char
        m.F32(0.5f).F32(1.5f);
      });
  // Known members stand between the dropped ones and at the end, so a wrong width for a dropped
  // value would shift what is read after it and show up here.
  EXPECT_EQ(ReadOne<SettingsValues>(bytes), (SettingsValues{true, 0.25f, 1.5f, 0.5f}));
}

TEST(Members, AClassOfNoKnownTypeFailsEvenInADroppedMember) {
  using B = MessageBuilder;
  const std::string guid = "System.Guid";
  // Type 3 is followed by the class name, with its length in one byte; that is enough for the 11
  // characters here.
  B::Member systemMember = {"extra", 3, {static_cast<std::uint8_t>(guid.size())}};  // a system class
  systemMember.extra.insert(systemMember.extra.end(), guid.begin(), guid.end());
  struct Case {
    const char* name;
    std::vector<B::Member> members;
    std::function<void(B&)> values;
    std::string message;
  };
  // Each case is well formed apart from the unknown class, which appears in a different place
  // every time: an inline object, a later object, a declared member type, a library, an array
  // element and a system class. Dropping the member's value must not skip the check of its class.
  const Case cases[] = {
      {"inline object",
       {B::Object("extra")},
       [](B& m) { m.ClassRecord(false, 5, "Bonus", {B::Primitive("n", 8)}).I32(1); },
       "class 'Bonus' names no known type"},
      {"object written after the record",
       {B::Object("extra"), B::Primitive("soundOn", 1)},
       [](B& m) { m.Reference(5).U8(1).ClassRecord(false, 5, "Bonus", {}); },
       "class 'Bonus' names no known type"},
      {"only the member's declared class, its value null",
       {B::Class("extra", "Bonus", 2)},
       [](B& m) { m.Null(); },
       "class 'Bonus' names no known type"},
      {"a record class of another library",
       {B::Object("extra")},
       [](B& m) { m.U8(0x0C).I32(7).Text("Other").ClassRecord(false, 5, "LevelDetails", {}, 7); },
       "class 'LevelDetails' of library 'Other' names no known type"},
      {"an array of an unknown element class",
       {B::Object("extra")},
       [](B& m) { m.ClassArray(5, 1, "Bonus").Null(); },
       "class 'Bonus' names no known type"},
      {"a dropped member's system class", {systemMember}, [](B& m) { m.Null(); },
       "system class 'System.Guid' names no known type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = SettingsMessage(c.members, c.values);
    try {
      (void)ReadOne<SettingsValues>(bytes);
      ADD_FAILURE() << "decoded";
    } catch (const CodecError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(Members, AKnownMemberOfAnotherWireTypeIsRejectedByName) {
  using B = MessageBuilder;
  struct Case {
    B::Member member;
    std::function<void(B&)> value;
    std::string message;
  };
  // Every value has the width of the type its member declares, two 32-bit halves for the Double,
  // so the messages parse and the type is the one fault.
  const std::vector<Case> cases = {
      {B::Primitive("soundVolume", 6), [](B& m) { m.I32(0).I32(0); },
       "member 'soundVolume' of SettingsValues is Double on the wire, expected Single"},
      {B::Primitive("soundOn", 8), [](B& m) { m.I32(1); },
       "member 'soundOn' of SettingsValues is Int32 on the wire, expected Boolean"},
      {B::String("soundVolume"), [](B& m) { m.String(5, "1.0"); },
       "member 'soundVolume' of SettingsValues is String on the wire, expected Single"},
  };
  for (const Case& c : cases) {
    const Bytes bytes = SettingsMessage({c.member}, c.value);
    try {
      ReadOne<SettingsValues>(bytes);
      ADD_FAILURE() << c.message;
    } catch (const CodecError& error) {
      // The whole reason is compared, so it must name the member, its class and both types.
      EXPECT_EQ(error.reason(), c.message);
    }
  }
}

TEST(Members, IntTypedLevelMemberAsSingleIsRejected) {
  using B = MessageBuilder;
  B m;
  m.LevelListFrame(1, 1).Reference(4);
  // A record may list fewer members than the class has, so the two given here are enough to reach
  // the type check on levelID.
  m.ClassRecord(false, 4, "LevelDetails", {B::String("sectionName"), B::Primitive("levelID", 11)});
  m.String(5, "X").F32(1.0f).End();
  try {
    ReadOne<LevelList>(m.bytes());
    FAIL();
  } catch (const CodecError& error) {
    EXPECT_EQ(error.reason(), "member 'levelID' of LevelDetails is Single on the wire, expected Int32");
  }
}

TEST(Graph, IdsNeedNotBeConsecutiveAndReferencesMayPointForward) {
  MessageBuilder m;
  // Size 2 in an array of 3: records 900 and -5, then one unused entry. Negative ids are valid.
  m.LevelListFrame(2, 3).Reference(900).Reference(-5).Null();
  // The second element comes first, with its name defined inside the first element's record
  // later on: every reference is resolved after MessageEnd.
  m.LevelClass(-5).Reference(70);
  // Ten ones fill the integers of record -5, and record 900 gets ten zeros, which tells the two
  // apart below.
  for (int i = 0; i < 10; ++i) m.I32(1);
  // Takes its layout from record -5 and defines string 70, to which that earlier record already
  // refers.
  m.ClassWithId(900, -5).String(70, "SHARED").I32(0);
  for (int i = 0; i < 9; ++i) m.I32(0);
  m.End();
  const LevelList read = ReadOne<LevelList>(m.bytes());
  ASSERT_EQ(read.items.size(), 2u);
  // The items follow the array's order, not that of the records: 900 was written last but comes
  // first.
  EXPECT_EQ(read.items[0].sectionName, "SHARED");
  EXPECT_EQ(read.items[0].levelID, 0);
  EXPECT_EQ(read.items[1].sectionName, "SHARED");
  EXPECT_EQ(read.items[1].levelID, 1);
  EXPECT_EQ(read.capacity, 3);
}

TEST(Graph, ElementsWrittenInlineInTheArrayAreRead) {
  MessageBuilder m;
  // The element's record stands in the array itself where a reference would otherwise be. Its
  // values must be read in full before the null that fills the second entry.
  m.LevelListFrame(1, 2).LevelClass(4).LevelValues(5, "INLINE", 3).Null().End();
  const LevelList read = ReadOne<LevelList>(m.bytes());
  ASSERT_EQ(read.items.size(), 1u);
  EXPECT_EQ(read.items[0].sectionName, "INLINE");
  EXPECT_EQ(read.items[0].levelID, 3);
}

}  // namespace
}  // namespace fieldops::testing

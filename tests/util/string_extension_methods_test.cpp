/*
 * Checks text truncation and the filling of "{member}" and "{member:format}" tokens, mostly by
 * running tables of input and expected output through StringExtensionMethods. A token's name is
 * looked up in the NamedMembers table of the object's type, and the value found there is turned
 * into text, with the format applied if one is given. Sample carries values picked for awkward
 * conversions, while LevelDetails shows the same path on a save record. Sample's tests share no
 * state, since each makes its own object and relies on the default field values below.
 */
#include "util/string_extension_methods.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/codec/save_records.h"

namespace fieldops {

namespace {

// A property (accessor function) and fields of every kind a template can name.
class Sample {
 public:
  const std::string& Name() const { return name_; }

  std::string name_ = "abc";
  int count = 42;
  int negative = -7;
  // The largest 64-bit unsigned value, one that no signed 64-bit integer can hold, so a conversion
  // passing through a signed type would show up as a wrong number.
  std::uint64_t big = 18446744073709551615u;
  float ratio = 12.5f;
  double precise = 1234567.891;
  // Widened to double this is about 0.100000001490116, so the expected "0.1" is only reached when
  // the text is made from the float itself.
  float tenth = 0.1f;
  bool ready = true;
  std::optional<std::string> nickname;
  std::optional<int> bonus = 3;
  // Has no positive counterpart in 64 bits: code that negates it to print the digits after a minus
  // sign would overflow.
  std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  // Exactly representable in binary, so two decimals is a true tie: away from zero gives 0.13,
  // where half-to-even would give 0.12.
  double eighth = 0.125;
  double tricky = 2.675;  // stored as 2.67499999999999982236431605997495353221893310546875
  double tiny = -0.001;
  // Rounding to no decimals carries through both nines and adds a digit: 99.5 becomes 100.
  double carry = 99.5;
  // The largest finite float; in fixed point it needs 39 digits before the decimal separator,
  // which a small fixed buffer would not hold.
  float huge = 3.4028235e38f;
  double notANumber = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace

// A specialization must stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed before it and reopened afterwards. It also has to come before the first use
// that would instantiate the template for Sample.
template <>
struct NamedMembers<Sample> {
  // The array's element type and size are deduced, which requires every entry to have the same
  // type. That is why the computed entry "twice" is spelled out as a NamedMember<Sample>; it has
  // no field behind it and yields 2 * 42 = 84.
  static constexpr std::array members{
      Named<&Sample::Name>("Name"),         Named<&Sample::count>("count"),
      Named<&Sample::negative>("negative"), Named<&Sample::big>("big"),
      Named<&Sample::ratio>("ratio"),       Named<&Sample::precise>("precise"),
      Named<&Sample::tenth>("tenth"),       Named<&Sample::ready>("ready"),
      Named<&Sample::nickname>("nickname"), Named<&Sample::bonus>("bonus"),
      Named<&Sample::lowest>("lowest"),     Named<&Sample::eighth>("eighth"),
      Named<&Sample::tricky>("tricky"),     Named<&Sample::tiny>("tiny"),
      Named<&Sample::carry>("carry"),       Named<&Sample::huge>("huge"),
      Named<&Sample::notANumber>("notANumber"),
      NamedMember<Sample>{"twice", [](const Sample& s) -> MemberValue { return 2 * s.count; }},
      Named<&Sample::count>("count"),  // a later duplicate is never reached
  };
};

// The level record of the save files, with a table as game code would give it.
template <>
struct NamedMembers<LevelDetails> {
  // Only names in this list can be replaced. "levelNumber" is not among them, so a token with that
  // name stays in the text.
  static constexpr std::array members{
      Named<&LevelDetails::sectionName>("sectionName"),
      Named<&LevelDetails::levelID>("levelID"),
      Named<&LevelDetails::enemiesToSpawnAtLevelStart>("enemiesToSpawnAtLevelStart"),
      Named<&LevelDetails::sectionNum>("sectionNum"),
      Named<&LevelDetails::levelNum>("levelNum"),
      Named<&LevelDetails::levelTime>("levelTime"),
      Named<&LevelDetails::totalEnemiesToKill>("totalEnemiesToKill"),
      Named<&LevelDetails::enemiesLeft>("enemiesLeft"),
      Named<&LevelDetails::totalLevelsInSection>("totalLevelsInSection"),
      Named<&LevelDetails::totalUnlockedLevels>("totalUnlockedLevels"),
      Named<&LevelDetails::xpLevelRequired>("xpLevelRequired"),
  };
};

namespace {

TEST(StringTruncateTest, CutsToTheFirstCharacters) {
  struct Case {
    std::string value;
    int maxLength;
    std::string expected;
  };
  // Lengths count characters, not bytes: cutting the accented word to 2 keeps three bytes, and
  // cutting the last text to 1 keeps all three bytes of its first character.
  const Case cases[] = {
      {"abcde", 10, "abcde"}, {"abcde", 5, "abcde"}, {"abcde", 3, "abc"},
      {"abcde", 0, ""},       {"", 3, ""},           {"", -1, ""},  // empty: returned, no error
      {"h\xC3\xA9llo", 2, "h\xC3\xA9"},  // a two-byte character counts once and is kept whole
      {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensionMethods::Truncate(c.value, c.maxLength), c.expected)
        << c.value << " to " << c.maxLength;
  }
}

// The order of the checks matters: an absent value is returned before the length is looked at, so
// -1 raises an error for "abc" but not for an empty optional.
TEST(StringTruncateTest, NegativeLengthIsAnArgumentErrorAndAbsentStaysAbsent) {
  EXPECT_THROW(StringExtensionMethods::Truncate("abc", -1), std::invalid_argument);
  const std::optional<std::string> absent;
  EXPECT_EQ(StringExtensionMethods::Truncate(absent, -1), std::nullopt);
  EXPECT_EQ(StringExtensionMethods::Truncate(std::optional<std::string>("abcdef"), 4),
            std::optional<std::string>("abcd"));
}

TEST(StringToStringTest, ReplacesNamedTokens) {
  const Sample s;
  struct Case {
    const char* format;
    const char* expected;
  };
  // A token runs from an opening brace to the next closing one, and what names no member is copied
  // with its braces. In "{ {count}" the inner text is therefore " {count", which matches nothing,
  // while stray braces around a valid token do not stop it from being replaced.
  const Case cases[] = {
      {"Hi {Name}!", "Hi abc!"},
      {"{Missing} stays", "{Missing} stays"},
      {"{} stays", "{} stays"},
      {"{name} is case-sensitive", "{name} is case-sensitive"},
      {"{count}{count}", "4242"},
      {"{{count}}", "{{count}}"},  // the token's inner text is "{count": no such member
      {"{ {count}", "{ {count}"},
      {"{count", "{count"},
      {"trailing {", "trailing {"},
      {"}{count}{", "}42{"},
      {"{twice}", "84"},
      {"{:F2}", "{:F2}"},
      {"", ""},
      {"no tokens at all", "no tokens at all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensionMethods::ToString(s, c.format), c.expected) << c.format;
  }
}

TEST(StringToStringTest, ConvertsValuesPlainAndFormatted) {
  const Sample s;
  struct Case {
    const char* format;
    const char* expected;
  };
  // The digit count after D is a minimum that leaves out the sign, so -7 with D3 gives "-007" and
  // 42 with D1 stays "42". F without a count means two decimals, and the format letter may be
  // lower case. An optional that holds a value is formatted like the value itself, hence "03" for
  // bonus.
  const Case cases[] = {
      // Plain conversions.
      {"{negative}", "-7"},
      {"{big}", "18446744073709551615"},
      {"{lowest}", "-9223372036854775808"},
      {"{ratio}", "12.5"},
      {"{tenth}", "0.1"},  // shortest text that reads back as the same float
      {"{precise}", "1234567.891"},
      {"{ready}", "true"},
      {"{nickname}", ""},
      {"{bonus}", "3"},
      {"{count:}", "42"},  // an empty format is the plain form
      {"{count:G}", "42"},
      // Fixed point.
      {"{ratio:F2}", "12.50"},
      {"{ratio:F0}", "13"},  // exactly halfway: away from zero
      {"{eighth:F2}", "0.13"},
      {"{tricky:F2}", "2.67"},  // below halfway once stored
      {"{tiny:F2}", "0.00"},  // no negative zero
      {"{tiny:F3}", "-0.001"},
      {"{carry:F0}", "100"},
      {"{carry:N0}", "100"},
      {"{huge:F0}", "340282346638528859811704183484516925440"},
      {"{notANumber:F2}", "nan"},
      {"{precise:F}", "1234567.89"},
      {"{precise:f1}", "1234567.9"},
      {"{count:F3}", "42.000"},
      {"{negative:F1}", "-7.0"},
      // Grouped.
      {"{precise:N2}", "1,234,567.89"},
      {"{precise:N0}", "1,234,568"},
      {"{big:N0}", "18,446,744,073,709,551,615"},
      {"{lowest:N0}", "-9,223,372,036,854,775,808"},
      {"{count:N1}", "42.0"},
      // Digits.
      {"{count:D3}", "042"},
      {"{negative:D3}", "-007"},
      {"{count:D1}", "42"},
      {"{count:d}", "42"},
      // Values without a number form ignore numeric formats.
      {"{Name:D3}", "abc"},
      {"{ready:F2}", "true"},
      {"{nickname:N2}", ""},
      {"{bonus:D2}", "03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensionMethods::ToString(s, c.format), c.expected) << c.format;
  }
}

TEST(StringToStringTest, UsesTheProvidersSeparatorsForFormattedNumbersOnly) {
  const Sample s;
  // The decimal separator comes first, then the group separator. A token without a format ignores
  // both, so the last ratio keeps its point.
  const FormatProvider german{",", "."};
  EXPECT_EQ(StringExtensionMethods::ToString(s, "{precise:N2} {ratio:F1} {ratio}", german),
            "1.234.567,89 12,5 12.5");
}

TEST(StringToStringTest, BadFormatsNameTheMember) {
  const Sample s;
  struct Case {
    const char* format;
    const char* message;
  };
  // The format is everything after the first colon, so "F2:x" is reported whole. An unknown letter
  // is an error even when the member is absent, as with nickname, although a valid numeric format
  // on it just gives empty text.
  const Case cases[] = {
      {"{ratio:D3}", "Format \"D3\" of member \"ratio\" needs an integer value"},
      {"{count:Q2}", "Format \"Q2\" of member \"count\" is not supported"},
      {"{count:F100}", "Format \"F100\" of member \"count\" is not supported"},
      {"{count:G5}", "Format \"G5\" of member \"count\" is not supported"},
      {"{count:F2:x}", "Format \"F2:x\" of member \"count\" is not supported"},
      {"{nickname:Z}", "Format \"Z\" of member \"nickname\" is not supported"},
  };
  for (const Case& c : cases) {
    // Caught by hand because the message is compared too. Without the explicit failure, a format
    // that is wrongly accepted would pass unnoticed.
    try {
      (void)StringExtensionMethods::ToString(s, c.format);
      ADD_FAILURE() << c.format << ": no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A token naming no member is copied whatever its format.
  EXPECT_EQ(StringExtensionMethods::ToString(s, "{Missing:Q}"), "{Missing:Q}");
}

TEST(StringToStringTest, FormatsALevelRecord) {
  LevelDetails level;
  level.sectionName = "DESERT STORM";
  level.sectionNum = 2;
  level.levelNum = 4;
  level.totalEnemiesToKill = 1250;
  // Level time, unlocked levels and levels in the section are not set here, so the expected 10.0,
  // 1 and 40 are the record's defaults; changing those defaults changes this result.
  const char* format =
      "{sectionName} #{sectionNum:D2}-{levelNum:D3}: kill {totalEnemiesToKill:N0} in "
      "{levelTime:F1}s ({totalUnlockedLevels}/{totalLevelsInSection}) {levelNumber}";
  EXPECT_EQ(StringExtensionMethods::ToString(level, format),
            "DESERT STORM #02-004: kill 1,250 in 10.0s (1/40) {levelNumber}");
  // An absent section name becomes empty text, not an error or a leftover token; the brackets make
  // that visible.
  level.sectionName.reset();
  EXPECT_EQ(StringExtensionMethods::ToString(level, "[{sectionName}] {xpLevelRequired}"), "[] 1");
}

}  // namespace
}  // namespace fieldops

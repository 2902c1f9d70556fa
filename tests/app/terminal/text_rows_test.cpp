// Wrapping a screen's lines to the terminal's width: words stay whole, a wrapped entry stays
// indented as one, UTF-8 is never split, and nothing of the text is lost.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/terminal/text_rows.h"

namespace fieldops {
namespace {

using Rows = std::vector<std::string>;

TEST(TextRowsTest, WrapsAtSpacesWithAHangingIndent) {
  struct Case {
    const char* line;
    int columns;
    Rows rows;
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"exactly10!", 10, {"exactly10!"}},
      {"  Do you agree to this?", 12, {"  Do you", "    agree to", "    this?"}},
      // A description column: further rows go under it.
      {"  look [--json]   draw the screen again, or as JSON", 36,
       {"  look [--json]   draw the screen", "                  again, or as JSON"}},
      // A word longer than the row is cut where the row ends.
      {"abcdefghijklmnop", 6, {"abcdef", "  ghij", "  klmn", "  op"}},
      // Three columns of UTF-8 letters per row, never split inside a letter (no room to indent).
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3, {"\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapToColumns({c.line}, c.columns), c.rows) << c.line << " at " << c.columns;
  }
}

TEST(TextRowsTest, EveryRowFitsAndEveryWordSurvives) {
  const std::string line =
      "  fire [TARGET] [head|body]   aim and hold the trigger until the target is down; without a "
      "target and without aiming: one shot";
  for (int columns = 8; columns <= 100; ++columns) {
    const Rows rows = WrapToColumns({line}, columns);
    std::string words;
    for (const std::string& row : rows) {
      EXPECT_LE(static_cast<int>(row.size()), columns) << row;
      words += row + " ";
    }
    // The same words in the same order, whatever the spacing.
    std::string squeezed, expected;
    for (const char c : words) {
      if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
    }
    for (const char c : line + " ") {
      if (c != ' ' || (!expected.empty() && expected.back() != ' ')) expected += c;
    }
    if (columns >= 16) {  // once the longest word fits beside the indent
      EXPECT_EQ(squeezed, expected) << columns;
    }
  }
}

TEST(TextRowsTest, FitRowsCountsWhatDidNotFit) {
  EXPECT_EQ(FitRows({"a", "b", "c", "d"}, 3), (Rows{"a", "b", "  (2 more lines: make the terminal taller)"}));
  EXPECT_EQ(FitRows({"a"}, 3), Rows{"a"});
  EXPECT_TRUE(FitRows({"a"}, 0).empty());
}

}  // namespace
}  // namespace fieldops

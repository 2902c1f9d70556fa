/*
 * Checks the text a float is given for display, including values that have no digits.
 */
#include "frontend/screen_helpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace fieldops {
namespace {

TEST(FormatNumberTest, ShortestDecimalFormWithoutExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // Negative zero must lose its sign, and a million must be written out in full and not as 1e+06.
  const Case cases[] = {
      {36.0f, "36"},           {37.5f, "37.5"}, {0.1f, "0.1"},     {0.0f, "0"},
      {-0.0f, "0"},            {-12.25f, "-12.25"}, {1000000.0f, "1000000"}, {6180.0f, "6180"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(screen::FormatNumber(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace fieldops

/*
 * Checks numeric helpers at the edges of integer and floating-point arithmetic: the sign bit,
 * layers outside 0 to 31, angles just below zero and a source range of no width. Most tests run a
 * table of inputs and expected results through a helper. Failure messages carry the input, which
 * identifies the row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/math.h"
#include "util/float_extensions.h"
#include "util/int_extensions.h"
#include "util/layer_mask_extensions.h"
#include "util/numerical_extensions.h"

namespace fieldops {
namespace {

// Bit 31 alone. The value 2 to the power 31 does not fit a signed int, which is why the loop below
// ends at 30 and this entry is compared separately.
constexpr int kSignBit = std::numeric_limits<int>::min();

TEST(IntExtensionsTest, PowersOfTwoEndWithTheSignBit) {
  for (int i = 0; i < 31; ++i) EXPECT_EQ(IntExtensions::POWERS_OF_2[i], 1 << i) << i;
  EXPECT_EQ(IntExtensions::POWERS_OF_2[31], kSignBit);
}

TEST(IntExtensionsTest, FirstTrueAndFalseBits) {
  struct Case {
    int value;
    int firstTrue;
    int firstFalse;
  };
  // 12 is binary 1100, so its first set bit is 2 and its first clear bit is 0. An index of -1
  // means none: 0 has no set bit, and -1 has no clear one.
  const Case cases[] = {
      {12, 2, 0}, {0, -1, 0}, {7, 0, 3}, {-1, 0, -1}, {kSignBit, 31, 0},
      {1, 0, 1},  {0x7FFFFFFF, 0, 31}, {-2, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntExtensions::indexOfFirstTrueBit(c.value), c.firstTrue) << c.value;
    EXPECT_EQ(IntExtensions::indexOfFirstFalseBit(c.value), c.firstFalse) << c.value;
  }
}

TEST(LayerMaskExtensionsTest, MaskContainsTakesTheLayerModulo32) {
  struct Case {
    int mask;
    int layer;
    bool contains;
  };
  // Layers wrap rather than being rejected: 33 becomes 1 and -1 becomes 31.
  const Case cases[] = {
      {0b0010, 1, true},  {0b0010, 33, true},   {0b0010, 0, false}, {0b0010, 32, false},
      {kSignBit, 31, true}, {kSignBit, -1, true}, {0, 5, false},      {-1, 17, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMaskExtensions::MaskContains(c.mask, c.layer), c.contains)
        << "mask " << c.mask << " layer " << c.layer;
  }
}

TEST(FloatExtensionsTest, RotationsWrapIntoOneTurn) {
  const float pi = Mathf::PI;
  struct Case {
    float rotation;
    float degrees;  // expected rotationNormalizedDeg
  };
  // The tiny negative angle is the hard row: -1e-6 + 360 rounds to 360 as a float, which lies
  // outside the half-open range and has to come out as 0.
  const Case degreeCases[] = {
      {-90.0f, 270.0f}, {720.0f, 0.0f}, {0.0f, 0.0f}, {360.0f, 0.0f},
      {-360.0f, 0.0f},  {725.5f, 5.5f}, {-1e-6f, 0.0f},  // rounds to a full turn: same as 0
  };
  for (const Case& c : degreeCases) {
    const float r = FloatExtensions::rotationNormalizedDeg(c.rotation);
    EXPECT_FLOAT_EQ(r, c.degrees) << c.rotation;
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
  }
  // The degrees field holds radians in this table. Multiples of pi are inexact as floats, so the
  // results get a small tolerance while the range limits stay strict.
  const Case radianCases[] = {
      {-pi / 2.0f, 3.0f * pi / 2.0f}, {3.0f * pi, pi}, {2.0f * pi, 0.0f}, {-1e-7f, 0.0f},
  };
  for (const Case& c : radianCases) {
    const float r = FloatExtensions::rotationNormalizedRad(c.rotation);
    EXPECT_NEAR(r, c.degrees, 1e-5f) << c.rotation;
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 2.0f * pi);
  }
}

TEST(NumericalExtensionsTest, LinearRemapDoesNotClamp) {
  struct Case {
    float value, fromMin, fromMax, toMin, toMax, expected;
  };
  // 25 in [10, 20] is 1.5 of the way along, which gives 150. In the reversed row, (3 - 4) / (2 -
  // 4) is 0.5 and gives 5.
  const Case cases[] = {
      {15, 10, 20, 0, 100, 50},  {25, 10, 20, 0, 100, 150}, {5, 10, 20, 0, 100, -50},
      {10, 10, 20, 100, 0, 100}, {0.5f, 0, 1, -1, 1, 0},    {3, 4, 2, 0, 10, 5},  // reversed source
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(
        NumericalExtensions::LinearRemap(c.value, c.fromMin, c.fromMax, c.toMin, c.toMax),
        c.expected)
        << c.value << " in [" << c.fromMin << ", " << c.fromMax << "]";
  }
}

TEST(NumericalExtensionsTest, LinearRemapOfAnEmptySourceRangeGivesTheTargetStart) {
  // Without special handling the width of zero would be a divisor: 7 would give 0 / 0, a NaN, and
  // the other values an infinity.
  for (float value : {7.0f, 3.0f, -100.0f}) {
    const float r = NumericalExtensions::LinearRemap(value, 7.0f, 7.0f, 2.0f, 9.0f);
    EXPECT_EQ(r, 2.0f) << value;
  }
}

}  // namespace
}  // namespace fieldops

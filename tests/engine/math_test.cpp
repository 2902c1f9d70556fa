/*
 * Checks rotations, interpolation and small numeric helpers against results that can be worked out
 * by hand, with most weight on edge cases such as zero vectors and overshooting steps.
 */
#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace fieldops {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MathTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0},   {0, 90, 0},   {30, 0, 0},   {0, 0, 45},
                           {10, 20, 30}, {350, 180, 5}, {80, 270, 90}, {300, 45, 200}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    // Compares rotations and not angles, since different triples can describe the same rotation:
    // 350 degrees and -10 are one turn.
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(MathTest, RotationsFollowTheLeftHandedAxes) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::forward(), Vector3::up());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right(), Vector3::up());
}

TEST(MathTest, LookRotationFacesTheDirectionIncludingStraightUp) {
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}};
  for (Vector3 d : directions) {
    ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
  }
  // A zero vector gives no direction to face, so the result is no rotation at all.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(MathTest, SlerpAndRotateTowardsStopAtTheTarget) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-2f);
  // The two are 90 degrees apart, and a step of 30 leaves 60. A step of 200 would overshoot and
  // must land on the target exactly.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30), b), 60.0f, 1e-2f);
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 200), b);
}

TEST(MathTest, HelpersHandleTheirEdges) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), (Vector3{0, 0, 1}));
  // Equal ends would mean dividing by zero; the answer is 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 3);
  // Halves round away from zero on both sides.
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -3);
  // 190 - 360 = -170.
  EXPECT_FLOAT_EQ(Mathf::WrapAngle(190), -170);
  EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace fieldops

/*
 * Checks the engine clock by stepping an Engine with chosen frame lengths and reading the static
 * Time values. Probe components record what game code sees in its update callbacks. An Engine must
 * exist before time is set or stepped, since creating one resets the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

struct FrameProbe : Component {
  float lastDelta = -1.0f;
  float lastFixedDelta = -1.0f;
  void Update() override { lastDelta = Time::deltaTime(); }
  void FixedUpdate() override { lastFixedDelta = Time::deltaTime(); }
  int fixedSteps() const { return fixedCount; }
  int fixedCount = 0;
};

struct FixedCounter : Component {
  int count = 0;
  void FixedUpdate() override { ++count; }
};

TEST(TimeTest, FrameTimesScaleAndAccumulate) {
  Engine engine;
  FrameProbe& p = GameObject::Create("P").AddComponent<FrameProbe>();
  Time::SetTimeScale(0.5f);
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(p.lastDelta, 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(Time::timeAsDouble(), 0.05, 1e-12);
  EXPECT_NEAR(Time::unscaledTimeAsDouble(), 0.1, 1e-12);
  // Half speed turns 0.1 s into 0.05 s, enough for fixed steps, and within them the delta reads as
  // the 0.02 s step.
  EXPECT_FLOAT_EQ(p.lastFixedDelta, 0.02f);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST(TimeTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  Engine engine;
  FixedCounter& c = GameObject::Create("C").AddComponent<FixedCounter>();
  engine.RunFrames(60, 1.0 / 60.0);
  // Sixty frames make one second, which holds 1 / 0.02 = 50 fixed steps.
  EXPECT_EQ(c.count, 50);
  Time::SetTimeScale(0.0f);
  engine.RunFrames(60, 1.0 / 60.0);
  EXPECT_EQ(c.count, 50);
}

TEST(TimeTest, StalledFrameCountsAtMostTheMaximumInScaledTime) {
  Engine engine;
  engine.Step(5.0);
  // The 5 s frame is cut to a third of a second in scaled time, while unscaled time keeps all 5.
  EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::unscaledTimeAsDouble(), 5.0, 1e-12);
}

TEST(TimeTest, InvalidValuesAreRefused) {
  Engine engine;
  EXPECT_THROW(Time::SetTimeScale(-1.0f), std::invalid_argument);
  EXPECT_THROW(Time::SetTimeScale(NAN), std::invalid_argument);
  EXPECT_THROW(Time::SetMaximumDeltaTime(0.0f), std::invalid_argument);
  EXPECT_THROW(engine.Step(-0.1), std::invalid_argument);
  EXPECT_THROW(engine.Step(INFINITY), std::invalid_argument);
  // Refused scales leave the earlier value in place.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(TimeTest, ANewEngineStartsTheClockAgain) {
  {
    Engine engine;
    Time::SetTimeScale(0.0f);
    // The block ends the first engine's life before the second is built.
    engine.RunFrames(3);
  }
  Engine engine;
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace fieldops

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

// Frame length in seconds. Waits end on a frame, so at time scale 1 the logged times are multiples
// of 100.
constexpr double kFrame = 0.1;

// Logs the scaled time at which each step of its routines ran.
class Runner : public Component {
 public:
  std::vector<std::string> log;

  // Each pass begins a new wait when the last one has ended, so lateness in one wait would carry
  // over into the next. With times at 0 the routine ends without waiting.
  Routine Waits(float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds(seconds);
      Note("tick");
    }
  }
  // The wait counts unscaled time while Note prints scaled time, so an entry made during a freeze
  // shows a clock that has not moved.
  Routine Realtime(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    Note("real");
  }
  Routine Frames(int n) {
    Note("begin");
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      Note("frame");
    }
  }
  Routine Inner() {
    Note("inner-begin");
    // As a double, 0.2f lies slightly above 0.2, yet two frames of 0.1 are expected to end this
    // wait: the entry reads 200, not 300.
    co_await WaitForSeconds(0.2f);
    Note("inner-end");
  }
  Routine Outer() {
    Note("outer-begin");
    // Inner starts here without a frame in between, and Outer goes on in the same frame in which
    // Inner ends.
    co_await Inner();
    Note("outer-end");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }
  Routine InnerThrows() {
    co_await NextFrame{};
    throw std::runtime_error("inner failed");
  }
  // The exception leaves InnerThrows one frame later and comes out of the co_await, so a plain try
  // block around the await can catch it.
  Routine OuterCatches() {
    try {
      co_await InnerThrows();
    } catch (const std::exception& e) {
      Note(std::string("caught ") + e.what());
    }
  }
  Routine StopsItself() {
    Note("before");
    // Called from inside the running routine, this does not cut it off on the spot. The code runs
    // on to the next co_await and is not resumed from there.
    StopAllCoroutines();
    co_await NextFrame{};
    Note("after");  // never reached
  }
  Routine Immediate() {
    Note("ran");
    co_return;
  }

  // Adding 0.5 before the cast rounds to the nearest millisecond. A clock at 0.9999999 s gives
  // 1000, where plain truncation would give 999 and break the string comparison.
  void Note(const std::string& what) {
    log.push_back(what + "@" + std::to_string(static_cast<int>(Time::timeAsDouble() * 1000 + 0.5)));
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  LogCapture capture;
  Engine engine;
  // Members are built in declaration order, so the engine exists before this object is created in
  // it.
  Runner& runner = GameObject::Create("R").AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitAndWaitsNeverEndInTheSameFrame) {
  runner.StartCoroutine(runner.Frames(2));
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@0"}));
  engine.Step(kFrame);
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@0", "frame@100", "frame@200"}));
}

// The second wait shows the stretch: it starts at 1.0 scaled, 19 frames of 0.1 at half speed bring
// the clock to 1.95, and the twentieth brings it to 2.0, where the tick is due.
TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroAndStretchesInSlowMotion) {
  runner.StartCoroutine(runner.Waits(1.0f, 2));
  engine.RunFor(0.5, kFrame);
  Time::SetTimeScale(0.0f);
  engine.RunFor(5.0, kFrame);
  EXPECT_TRUE(runner.log.empty());
  Time::SetTimeScale(1.0f);
  engine.RunFor(0.5, kFrame);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"tick@1000"}));
  Time::SetTimeScale(0.5f);  // one scaled second now takes two real seconds
  engine.RunFor(1.9, kFrame);
  EXPECT_EQ(runner.log.size(), 1u);
  engine.RunFor(0.1, kFrame);
  EXPECT_EQ(runner.log.size(), 2u);
}

TEST_F(RoutineTest, RealtimeWaitRunsWhileTheGameIsFrozen) {
  Time::SetTimeScale(0.0f);
  runner.StartCoroutine(runner.Realtime(0.3f));
  engine.RunFor(0.3, kFrame);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"real@0"}));
}

TEST_F(RoutineTest, ManyOneSecondWaitsDoNotDrift) {
  // A ten-minute clock ticking once a second at 60 frames a second.
  runner.StartCoroutine(runner.Waits(1.0f, 600));
  // The 36000 frames make exactly 600 seconds. If each wait ended one frame late it would take 61
  // frames, and only 590 ticks would fit.
  engine.RunFrames(600 * 60, 1.0 / 60.0);
  EXPECT_EQ(runner.log.size(), 600u);
  EXPECT_EQ(runner.log.back(), "tick@600000");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideTheOuterOne) {
  runner.StartCoroutine(runner.Outer());
  engine.RunFor(0.3, kFrame);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"outer-begin@0", "inner-begin@0", "inner-end@200",
                                                  "outer-end@200"}));
  EXPECT_EQ(runner.runningCoroutineCount(), 0);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOneAndStopAllStopsNested) {
  Coroutine a = runner.StartCoroutine(runner.Waits(0.1f, 100));
  runner.StartCoroutine(runner.Outer());
  // Outer is already waiting inside Inner here, yet the count is 2: a nested routine is not
  // counted apart from the one that awaits it.
  EXPECT_EQ(runner.runningCoroutineCount(), 2);
  runner.StopCoroutine(a);
  engine.RunFor(0.3, kFrame);
  EXPECT_EQ(runner.log.back(), "outer-end@200");
  runner.StartCoroutine(runner.Outer());
  runner.StopAllCoroutines();
  engine.RunFor(0.5, kFrame);
  // The second Outer began at 300 and ran into Inner before the stop, so its inner-begin stays the
  // last entry and no inner-end follows.
  EXPECT_EQ(runner.log.back(), "inner-begin@300");
  EXPECT_EQ(runner.runningCoroutineCount(), 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDisablingTheComponentDoesNot) {
  runner.StartCoroutine(runner.Waits(0.1f, 3));
  // A disabled component keeps its routines, so the tick due at 100 still arrives. Deactivating
  // the object is what ends them, with two ticks still to come.
  runner.SetEnabled(false);
  engine.RunFor(0.1, kFrame);
  EXPECT_EQ(runner.log.size(), 1u);
  runner.gameObject().SetActive(false);
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(runner.log.size(), 1u);
  EXPECT_EQ(runner.runningCoroutineCount(), 0);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  runner.gameObject().SetActive(false);
  Coroutine c = runner.StartCoroutine(runner.Immediate());
  // A refused start gives back an empty handle and runs none of the body, not even the part before
  // the first wait.
  EXPECT_FALSE(c);
  EXPECT_TRUE(runner.log.empty());
  EXPECT_TRUE(capture.Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged) {
  runner.StartCoroutine(runner.Throws());
  engine.Step(kFrame);
  EXPECT_EQ(runner.runningCoroutineCount(), 0);
  // The logged text is the component type and the word coroutine, followed by the message of the
  // exception. Step itself does not throw.
  EXPECT_TRUE(capture.Contains(LogType::Exception, "Runner.coroutine: routine failed"));
}

TEST_F(RoutineTest, InnerExceptionReachesTheAwaitingRoutine) {
  runner.StartCoroutine(runner.OuterCatches());
  engine.Step(kFrame);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"caught inner failed@100"}));
  // An exception that the outer routine catches counts as handled and must not be logged as well.
  EXPECT_EQ(capture.Count(LogType::Exception), 0);
}

TEST_F(RoutineTest, StoppingItselfEndsAtItsNextWait) {
  runner.StartCoroutine(runner.StopsItself());
  engine.RunFrames(3, kFrame);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"before@0"}));
  EXPECT_EQ(runner.runningCoroutineCount(), 0);
}

TEST_F(RoutineTest, RoutineThatNeverWaitsRunsOnceAndLeavesNothing) {
  Coroutine c = runner.StartCoroutine(runner.Immediate());
  // The handle is empty although the routine ran: it had finished before StartCoroutine returned,
  // so nothing is left to stop.
  EXPECT_FALSE(c);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"ran@0"}));
  EXPECT_EQ(runner.runningCoroutineCount(), 0);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerLaterFrame) {
  struct Gate : Component {
    bool open = false;
    int checks = 0;
    bool done = false;
    Routine Run() {
      co_await WaitUntil([this] {
        ++checks;
        return open;
      });
      done = true;
    }
  };
  Gate& g = GameObject::Create("G").AddComponent<Gate>();
  g.StartCoroutine(g.Run());
  engine.RunFrames(3, kFrame);
  // Three frames give three checks, so StartCoroutine itself does not call the predicate. The
  // fourth frame sees the open gate and runs the rest of Run at once.
  EXPECT_EQ(g.checks, 3);
  g.open = true;
  engine.Step(kFrame);
  EXPECT_TRUE(g.done);
}

// The routine is suspended in a wait with nearly all its ticks to come when its owner goes, and
// ten more frames pass so that a late resume would show.
TEST_F(RoutineTest, DestroyingTheOwnerFreesItsRoutines) {
  runner.StartCoroutine(runner.Waits(0.1f, 100));
  Object::Destroy(&runner.gameObject());
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(GameObject::Find("R"), nullptr);
}

}  // namespace
}  // namespace fieldops

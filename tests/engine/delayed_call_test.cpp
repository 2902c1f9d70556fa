/*
 * Checks calls that a component schedules under a name: when they run, what cancels them and what
 * a throwing one does. Callbacks note a word and the scaled time on the fixture's component, and
 * each test advances the engine in frames of 0.1 s and compares the notes. An expected entry
 * therefore pins down the frame a call ran in as well as its place in the order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

constexpr double kFrame = 0.1;

struct Caller : Component {
  std::vector<std::string> calls;
  void Note(const std::string& what) {
    // Adding 0.5 before the cast rounds to the nearest millisecond, so a sum of frames that ends
    // just below 0.5 s still reads "@500" and not "@499".
    calls.push_back(what + "@" + std::to_string(static_cast<int>(Time::timeAsDouble() * 1000 + 0.5)));
  }
};

class DelayedCallTest : public ::testing::Test {
 protected:
  LogCapture capture;
  Engine engine;
  Caller& caller = GameObject::Create("C").AddComponent<Caller>();
};

TEST_F(DelayedCallTest, RunsOnceAfterItsDelayInScaledTime) {
  caller.Invoke("StartMission", [this] { caller.Note("start"); }, 0.5f);
  EXPECT_TRUE(caller.IsInvoking("StartMission"));
  Time::SetTimeScale(0.0f);
  // Three seconds of frames pass with the scaled clock standing still, so the call is still due at
  // 500 ms once the scale is back at 1.
  engine.RunFor(3.0, kFrame);
  EXPECT_TRUE(caller.calls.empty());
  Time::SetTimeScale(1.0f);
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"start@500"}));
  EXPECT_FALSE(caller.IsInvoking());
}

TEST_F(DelayedCallTest, NegativeOrZeroDelayRunsInTheNextFrame) {
  caller.Invoke("A", [this] { caller.Note("a"); }, -0.2f);
  caller.Invoke("B", [this] { caller.Note("b"); }, 0.0f);
  EXPECT_TRUE(caller.calls.empty());
  engine.Step(kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"a@100", "b@100"}));
}

TEST_F(DelayedCallTest, CancelByNameCancelsEveryPendingCallOfThatNameOnly) {
  caller.Invoke("X", [this] { caller.Note("x1"); }, 0.1f);
  caller.Invoke("X", [this] { caller.Note("x2"); }, 0.2f);
  caller.Invoke("Y", [this] { caller.Note("y"); }, 0.1f);
  caller.CancelInvoke("X");
  engine.RunFor(0.5, kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"y@100"}));
}

TEST_F(DelayedCallTest, SurvivesDeactivationAndDisablingButNotDestruction) {
  caller.Invoke("Later", [this] { caller.Note("later"); }, 0.2f);
  caller.SetEnabled(false);
  caller.gameObject().SetActive(false);
  engine.RunFor(0.3, kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"later@200"}));

  Caller& other = GameObject::Create("O").AddComponent<Caller>();
  bool ran = false;
  other.Invoke("Never", [&ran] { ran = true; }, 0.2f);
  Object::Destroy(&other.gameObject());
  engine.RunFor(0.5, kFrame);
  EXPECT_FALSE(ran);
}

TEST_F(DelayedCallTest, RepeatingCallRunsAtItsRateUntilCancelled) {
  caller.InvokeRepeating("Tick", [this] { caller.Note("t"); }, 0.2f, 0.3f);
  // The first run comes after 0.2 s and the next ones 0.3 s apart; the fourth would be due at 1.1
  // s, after the cancel.
  engine.RunFor(0.85, kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"t@200", "t@500", "t@800"}));
  caller.CancelInvoke("Tick");
  engine.RunFor(1.0, kFrame);
  EXPECT_EQ(caller.calls.size(), 3u);
}

TEST_F(DelayedCallTest, CallScheduledFromACallWaitsForALaterFrame) {
  caller.Invoke("First", [this] {
    caller.Note("first");
    // Already due when scheduled, yet it must not join the frame that is running its scheduler, or
    // a call that reschedules itself with no delay would never let the frame end.
    caller.Invoke("Second", [this] { caller.Note("second"); }, 0.0f);
  }, 0.0f);
  engine.Step(kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"first@100"}));
  engine.Step(kFrame);
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"first@100", "second@200"}));
}

TEST_F(DelayedCallTest, ExceptionIsLoggedWithTheCallName) {
  caller.Invoke("Explode", [] { throw std::runtime_error("bad call"); }, 0.0f);
  caller.Invoke("After", [this] { caller.Note("after"); }, 0.0f);
  engine.Step(kFrame);
  // The message is built from the class, the call's name and the exception text. "After" is due in
  // the same frame and still runs.
  EXPECT_TRUE(capture.Contains(LogType::Exception, "Caller.Invoke(Explode): bad call"));
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"after@100"}));
}

}  // namespace
}  // namespace fieldops

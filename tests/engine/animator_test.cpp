/*
 * Checks how an Animator chooses states and delivers clip events while the engine steps through
 * time. The fixture builds a small controller in which one integer parameter selects the state. A
 * test sets parameters, advances the engine by given numbers of seconds, then reads the current
 * state, its time, or the calls a listener noted. Because the steps are explicit, the moment an
 * event is due follows from adding them up. Compile-time checks pin the parameter hashes
 * separately, so a changed hash function fails the build before a test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/appearance/animator.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

// Fixed values: content and saved constants may hold hashes, so they must never change.
static_assert(Animator::StringToHash("") == -2128831035);
static_assert(Animator::StringToHash("a") == -468965076);
// The hash is a signed int, so values with the top bit set come out negative: 0xbf9cf968 is
// 3214735720 unsigned, and less 2^32 that is -1080231576.
static_assert(Animator::StringToHash("foobar") == -1080231576);  // FNV-1a test vector 0xbf9cf968
static_assert(Animator::StringToHash("PickupAnimIndex") == -1768892692);
static_assert(Animator::StringToHash("Speed") == 174817312);

class AnimatorTest : public ::testing::Test {
 protected:
  // The drop's controller: the integer "PickupAnimIndex" picks Appear (0) or Idle (1); Appear
  // runs 1 s with an event at 0.5 s.
  AnimatorTest() : appear("Appear", 1.0f), idle("Idle", 2.0f, true) {
    appear.AddEvent({0.5f, "UpdateAnimationEvent", 0, 0.0f, {}});
    indexHash = controller.AddParameter("PickupAnimIndex", AnimatorControllerParameterType::Int);
    // The default matches the Idle condition, so a fresh animator stays in Idle. With 0 the Appear
    // condition would hold from the start.
    controller.parameter(indexHash).defaultInt = 1;
    const int idleState = controller.AddState("Idle", &idle);
    const int appearState = controller.AddState("Appear", &appear);
    // Leaving from any state lets the parameter alone decide, whatever is playing. The two
    // conditions test different values, so they never hold together, and a value other than 0 or 1
    // matches neither.
    controller.AddTransition(AnimatorStateTransition::kAnyState, appearState)
        .conditions.push_back({AnimatorConditionMode::Equals, indexHash, 0.0f});
    controller.AddTransition(AnimatorStateTransition::kAnyState, idleState)
        .conditions.push_back({AnimatorConditionMode::Equals, indexHash, 1.0f});
  }

  // Notes each delivered event as name@time, where std::to_string writes six decimals: 0.5 becomes
  // "0.500000". The listener keeps the pointer, so the vector must live as long as steps may still
  // deliver events.
  Animator& MakeAnimator(std::vector<std::string>* calls) {
    GameObject& go = GameObject::Create("Drop");
    Animator& anim = go.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&controller);
    anim.eventReceivers("UpdateAnimationEvent").AddListener(&anim, [calls, &anim](const AnimationEvent& e) {
      calls->push_back(e.functionName + "@" + std::to_string(anim.currentStateTime()));
    });
    return anim;
  }

  // Declared before the engine, so it is constructed first and destroyed last, and its lifetime
  // covers the engine's start and shutdown.
  LogCapture log;
  Engine engine;
  // The controller gets the clips by address. Declared ahead of it, they are also destroyed after
  // it.
  AnimationClip appear;
  AnimationClip idle;
  AnimatorController controller;
  int indexHash = 0;
};

// No controller is set here, so parameters need no declaration: a set creates the value, and
// reading one that was never set gives 0.
TEST_F(AnimatorTest, ParametersByNameAndHashAreTheSame) {
  Animator& anim = GameObject::Create("A").AddComponent<Animator>();
  anim.SetInteger("PickupAnimIndex", 3);
  EXPECT_EQ(anim.GetInteger(Animator::StringToHash("PickupAnimIndex")), 3);
  anim.SetInteger(Animator::StringToHash("Other"), -7);
  EXPECT_EQ(anim.GetInteger("Other"), -7);
  EXPECT_EQ(anim.GetInteger("Unknown"), 0);
  anim.SetFloat("Speed", 1.5f);
  anim.SetBool("Dead", true);
  EXPECT_EQ(anim.GetFloat("Speed"), 1.5f);
  EXPECT_TRUE(anim.GetBool("Dead"));
}

TEST_F(AnimatorTest, IntegerParameterSwitchesStatesAndEventsFireOnceAsTheClipPlaysPast) {
  std::vector<std::string> calls;
  Animator& anim = MakeAnimator(&calls);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  anim.SetInteger(indexHash, 0);
  // Quarter-second steps are exact in binary, so two of them land on precisely 0.5 and the time in
  // the expected string is not blurred by rounding.
  engine.Step(0.25);  // Appear entered, at 0.25
  EXPECT_EQ(anim.currentStateName(), "Appear");
  EXPECT_TRUE(calls.empty());
  engine.Step(0.25);  // reaches 0.5 exactly: the event is due
  ASSERT_EQ(calls, (std::vector<std::string>{"UpdateAnimationEvent@0.500000"}));
  engine.Step(0.25);
  engine.Step(0.25);
  engine.Step(0.25);  // clip over; the value 0 keeps it here, without re-entering
  EXPECT_EQ(anim.currentStateName(), "Appear");
  EXPECT_EQ(calls.size(), 1u);
  anim.SetInteger(indexHash, 1);
  engine.Step(0.25);
  EXPECT_EQ(anim.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsFollowScaledTime) {
  std::vector<std::string> calls;
  Animator& anim = MakeAnimator(&calls);
  anim.SetInteger(indexHash, 0);
  Time::SetTimeScale(0.0f);
  // Ten steps are 2.5 real seconds, well past the event at 0.5 s, yet at scale 0 the clip does not
  // move. The two 0.3 s steps afterwards reach 0.6 and pass the event once.
  for (int i = 0; i < 10; ++i) engine.Step(0.25);
  EXPECT_TRUE(calls.empty());
  Time::SetTimeScale(1.0f);
  engine.Step(0.3);
  engine.Step(0.3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimatorTest, LoopingClipDeliversOnEveryPassIncludingItsStart) {
  AnimationClip spin("Spin", 1.0f, true);
  spin.AddEvent({0.0f, "Tick", 0, 0.0f, {}});
  spin.AddEvent({0.5f, "Half", 0, 0.0f, {}});
  AnimatorController c;
  c.AddState("Spin", &spin);
  Animator& anim = GameObject::Create("Fan").AddComponent<Animator>();
  anim.SetRuntimeAnimatorController(&c);
  std::vector<std::string> calls;
  for (const char* name : {"Tick", "Half"}) {
    anim.eventReceivers(name).AddListener([&calls](const AnimationEvent& e) { calls.push_back(e.functionName); });
  }
  engine.Step(0.3);  // enters at 0: Tick
  engine.Step(0.3);  // passes 0.5: Half
  engine.Step(0.3);  // 0.9
  engine.Step(0.3);  // wraps to 0.2: Tick again
  // From 0.2 to 0.5, which brings the second Half. An event at time 0 is due both on entering the
  // state and on each wrap, so Tick also appears twice.
  engine.Step(0.3);
  EXPECT_EQ(calls, (std::vector<std::string>{"Tick", "Half", "Tick", "Half"}));
}

// Built without MakeAnimator, so nothing listens when the second step passes 0.5 s. The warning
// has to name the event for the missing receiver to be found.
TEST_F(AnimatorTest, AnEventWithoutReceiverIsReported) {
  GameObject& go = GameObject::Create("Drop");
  Animator& anim = go.AddComponent<Animator>();
  anim.SetRuntimeAnimatorController(&controller);
  anim.SetInteger(indexHash, 0);
  engine.Step(0.3);
  engine.Step(0.3);
  EXPECT_TRUE(log.Contains(LogType::Warning, "UpdateAnimationEvent"));
}

// A pooled object must come back as new. If the value 0 and the Appear state survived, the next
// use would not re-enter Appear, and its event would not fire again.
TEST_F(AnimatorTest, DeactivationResetsParametersAndState) {
  std::vector<std::string> calls;
  Animator& anim = MakeAnimator(&calls);
  anim.SetInteger(indexHash, 0);
  anim.SetInteger("Loose", 9);
  engine.Step(0.25);
  ASSERT_EQ(anim.currentStateName(), "Appear");
  anim.gameObject().SetActive(false);  // back to the pool
  anim.gameObject().SetActive(true);
  EXPECT_EQ(anim.GetInteger(indexHash), 1);  // the declared default
  // The controller does not declare "Loose", so there is no default to go back to and it reads as
  // unset.
  EXPECT_EQ(anim.GetInteger("Loose"), 0);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  EXPECT_EQ(anim.currentStateTime(), 0.0f);
}

// A trigger stays set until a transition uses it. Were it not cleared, the gun would shoot again
// as soon as it was back in Aim.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  AnimatorController c;
  const int fire = c.AddParameter("Fire", AnimatorControllerParameterType::Trigger);
  const int aim = c.AddState("Aim");
  const int shoot = c.AddState("Shoot", &appear);
  c.AddTransition(aim, shoot).conditions.push_back({AnimatorConditionMode::If, fire, 0.0f});
  // Has no condition, only an exit time. The exit is tested before the clip advances: four steps
  // play exactly 1.0 s and still show Shoot, and the fifth leaves.
  c.AddTransition(shoot, aim).exitTime = 1.0f;  // back once the clip has played through
  Animator& anim = GameObject::Create("Gun").AddComponent<Animator>();
  // The Appear clip is reused for Shoot and carries its event along. An empty listener receives
  // it, so no warning is raised.
  anim.eventReceivers("UpdateAnimationEvent").AddListener([](const AnimationEvent&) {});
  anim.SetRuntimeAnimatorController(&c);
  anim.SetTrigger(fire);
  engine.Step(0.25);
  EXPECT_EQ(anim.currentStateName(), "Shoot");
  EXPECT_FALSE(anim.GetBool(fire));
  for (int i = 0; i < 3; ++i) engine.Step(0.25);
  EXPECT_EQ(anim.currentStateName(), "Shoot");  // 1.0 s played: leaves on the next update
  engine.Step(0.25);
  EXPECT_EQ(anim.currentStateName(), "Aim");
}

TEST_F(AnimatorTest, PlayEntersAStateByName) {
  std::vector<std::string> calls;
  Animator& anim = MakeAnimator(&calls);
  // Takes effect at once, without a step. The parameter is still 1, so a step here would send the
  // animator back to Idle through the any-state transition.
  anim.Play("Appear");
  EXPECT_EQ(anim.currentStateName(), "Appear");
  anim.Play("Missing");
  EXPECT_EQ(anim.currentStateName(), "Appear");
  EXPECT_TRUE(log.Contains(LogType::Warning, "Missing"));
}

// Bad data is refused when the clip is built rather than during play: an event at 1.5 s in a 1 s
// clip could never be reached.
TEST_F(AnimatorTest, BadClipEventsAreRefused) {
  AnimationClip clip("Short", 1.0f);
  EXPECT_THROW(clip.AddEvent({1.5f, "Late", 0, 0.0f, {}}), std::invalid_argument);
  EXPECT_THROW(clip.AddEvent({0.5f, "", 0, 0.0f, {}}), std::invalid_argument);
  EXPECT_THROW(AnimationClip("Bad", -1.0f), std::invalid_argument);
}

}  // namespace
}  // namespace fieldops

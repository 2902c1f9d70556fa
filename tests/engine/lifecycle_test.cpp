/*
 * Pins down the order in which components get their callbacks, from creation through activation,
 * updates and destruction to engine teardown. Recorder components write each callback into a
 * journal that the tests compare with the exact expected sequence, while small local components
 * act from inside a callback. Awake and OnEnable run at once on an active object created outside a
 * scene builder, Start waits for a frame, and destruction waits for the end of one. The last two
 * tests use no fixture, because they work on the log sinks alone or need to control the engine's
 * lifetime themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/time/time.h"
#include "recorder.h"

namespace fieldops {
namespace {

using testing::Journal;
using testing::Recorder;

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal outlives the engine: teardown still writes OnDisable/OnDestroy into it.
  Journal journal;
  LogCapture log;
  Engine engine;
};

TEST_F(LifecycleTest, RuntimeComponentAwakensAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject& go = GameObject::Create("A");
  Recorder& r = go.AddComponent<Recorder>(&journal, "A");
  // Updates are counted in any case, but they go into the journal only with this flag set.
  r.recordUpdates = true;
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

TEST_F(LifecycleTest, SceneBuilderWiresReferencesBeforeAnyAwake) {
  struct Reader : Component {
    Ref<GameObject> target;
    std::string seenInAwake;
    void Awake() override { seenInAwake = target ? target->name() : "<empty>"; }
  };
  // Filled in by the builder, which runs only once the scene is loaded; hence the null check
  // before the pointer is used.
  Reader* reader = nullptr;
  engine.AddScene("Main", [&] {
    GameObject& a = GameObject::Create("A");
    // While a builder runs, Awake is held back. That lets a component read references in Awake
    // that were assigned after it was added, even to objects created later in the same builder.
    a.AddComponent<Recorder>(&journal, "A1");
    reader = &a.AddComponent<Reader>();
    GameObject& b = GameObject::Create("B");
    b.AddComponent<Recorder>(&journal, "B1");
    reader->target = &b;  // wired after AddComponent, as authored content does
    EXPECT_TRUE(journal.empty());
  });
  SceneManager::LoadScene("Main");
  engine.Step(0.1);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->seenInAwake, "B");
  // Object by object, component by component: Awake then OnEnable; then Start for everyone.
  EXPECT_EQ(journal, (Journal{"A1.Awake", "A1.OnEnable", "B1.Awake", "B1.OnEnable", "A1.Start",
                              "B1.Start"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallsUntilActivated) {
  GameObject& go = GameObject::Create("A");
  go.SetActive(false);
  Recorder& r = go.AddComponent<Recorder>(&journal, "A");
  engine.RunFrames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(r.updates, 0);
  // The calls that were held back run inside SetActive itself, before any frame; only Start waits
  // for the next step.
  go.SetActive(true);
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
  engine.Step(0.1);
  EXPECT_EQ(journal.back(), "A.Start");
  EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStarts) {
  GameObject& go = GameObject::Create("A");
  go.SetActive(false);
  Recorder& r = go.AddComponent<Recorder>(&journal, "A");
  // Has to come before the activation. The component then still awakes with its object, but
  // OnEnable and Start stay pending until it is enabled.
  r.SetEnabled(false);
  go.SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(journal, (Journal{"A.Awake"}));
  EXPECT_EQ(r.updates, 0);
  r.SetEnabled(true);
  engine.Step(0.1);
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start"}));
  EXPECT_EQ(r.updates, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeParentsFirst) {
  GameObject& parent = GameObject::Create("P");
  parent.AddComponent<Recorder>(&journal, "P");
  GameObject& child = GameObject::Create("C", &parent.transform());
  Recorder& c = child.AddComponent<Recorder>(&journal, "C");
  engine.Step(0.1);
  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"P.OnDisable", "C.OnDisable"}));
  // The child keeps its own flag; it is inactive only because its parent is. That is why
  // reactivating the parent is enough to bring it back.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  // The child was already updated in the first step, so the test compares with this count and not
  // with zero.
  const int updates = c.updates;
  engine.RunFrames(2);
  EXPECT_EQ(c.updates, updates);
  journal.clear();
  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"P.OnEnable", "C.OnEnable"}));  // Start does not run twice
  // A second Start would only show up in a frame, so one more step is run before counting the
  // entries.
  engine.Step(0.1);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  struct Killer : Component {
    Ref<GameObject> victim;
    void Update() override {
      if (victim) Destroy(victim);
      // Read straight after the Destroy call, in the same update, to show that the reference still
      // holds. One step only: in a second one the victim would be gone and this would turn false.
      stillThere = static_cast<bool>(victim);
    }
    bool stillThere = false;
  };
  GameObject& victim = GameObject::Create("V");
  victim.AddComponent<Recorder>(&journal, "V");
  GameObject& k = GameObject::Create("K");
  Killer& killer = k.AddComponent<Killer>();
  killer.victim = &victim;
  Ref<GameObject> watch(victim);
  engine.Step(0.1);
  EXPECT_TRUE(killer.stillThere);  // a destroyed object reads empty only after the frame
  EXPECT_FALSE(watch);
  EXPECT_EQ(journal, (Journal{"V.Awake", "V.OnEnable", "V.Start", "V.OnDisable", "V.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("V"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAnObjectThatNeverAwokeCallsNothing) {
  GameObject& go = GameObject::Create("A");
  go.SetActive(false);
  go.AddComponent<Recorder>(&journal, "A");
  // No Awake means no OnDisable or OnDestroy either, but the object is still freed, as the count
  // of zero shows.
  Object::Destroy(&go);
  engine.Step(0.1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine.loadedObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyWithDelayCountsScaledTime) {
  GameObject& go = GameObject::Create("A");
  Ref<GameObject> watch(go);
  Object::Destroy(&go, 1.0f);
  Time::SetTimeScale(0.0f);
  // These two seconds use up none of the delay. Of the one scaled second, 0.9 then leaves 0.1 to
  // go, and the last 0.15 passes it.
  engine.RunFor(2.0);
  EXPECT_TRUE(watch);
  Time::SetTimeScale(1.0f);
  engine.RunFor(0.9);
  EXPECT_TRUE(watch);
  engine.RunFor(0.15);
  EXPECT_FALSE(watch);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject& go = GameObject::Create("A");
  Recorder& r = go.AddComponent<Recorder>(&journal, "A");
  Ref<Recorder> ref(r);
  Object::Destroy(&r);
  engine.Step(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal.back(), "A.OnDestroy");
  Object::Destroy(&go.transform());  // refused: the object would be left without a transform
  EXPECT_TRUE(log.Contains(LogType::Error, "Transform"));
  engine.Step(0.1);
  // The object itself is what remains: neither losing the recorder nor the refused call on its
  // transform removed it.
  EXPECT_EQ(engine.loadedObjectCount(), 1);
}

TEST_F(LifecycleTest, ExceptionEndsOnlyThatCallAndIsLoggedWithClassAndCallback) {
  struct Thrower : Component {
    int calls = 0;
    void Update() override {
      ++calls;
      throw std::runtime_error("boom");
    }
  };
  GameObject& go = GameObject::Create("A");
  // Added ahead of the recorder, so an exception that escaped would cost the recorder its update
  // in the same frame. Two calls in two frames also show that a component is not switched off for
  // throwing.
  Thrower& t = go.AddComponent<Thrower>();
  Recorder& r = go.AddComponent<Recorder>(&journal, "A");
  engine.RunFrames(2);
  EXPECT_EQ(t.calls, 2);
  EXPECT_EQ(r.updates, 2);
  EXPECT_TRUE(log.Contains(LogType::Exception, "Thrower.Update: boom"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
  struct Spawner : Component {
    Journal* journal = nullptr;
    Recorder* made = nullptr;
    void Update() override {
      if (made == nullptr) {
        // Awake and OnEnable run inside this call, in the middle of the spawner's update. Start
        // and the first Update wait for the next frame, and the null check keeps it to one spawn.
        made = &GameObject::Create("New").AddComponent<Recorder>(journal, "N");
        made->recordUpdates = true;
      }
    }
  };
  Spawner& s = GameObject::Create("S").AddComponent<Spawner>();
  s.journal = &journal;
  engine.Step(0.1);
  EXPECT_EQ(journal, (Journal{"N.Awake", "N.OnEnable"}));
  engine.Step(0.1);
  EXPECT_EQ(journal, (Journal{"N.Awake", "N.OnEnable", "N.Start", "N.Update"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachOnlyEnabledActiveComponents) {
  GameObject& on = GameObject::Create("On");
  on.AddComponent<Recorder>(&journal, "On");
  GameObject& off = GameObject::Create("Off");
  off.AddComponent<Recorder>(&journal, "Off");
  off.SetActive(false);
  // Creating the two objects and deactivating one has already written entries; only what pause and
  // quit add is of interest.
  journal.clear();
  engine.SetApplicationPaused(true);
  engine.Quit();
  EXPECT_EQ(journal, (Journal{"On.Pause(true)", "On.Quit"}));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LifecycleTest, SetEnabledFromAwakeIsHonoured) {
  struct SelfDisabling : Component {
    int enables = 0;
    // Runs between Awake and the OnEnable that would follow, so the flag must be looked at again
    // after Awake returns.
    void Awake() override { SetEnabled(false); }
    void OnEnable() override { ++enables; }
  };
  SelfDisabling& c = GameObject::Create("A").AddComponent<SelfDisabling>();
  engine.Step(0.1);
  EXPECT_EQ(c.enables, 0);
  EXPECT_EQ(engine.updateListSize(), 0);
}

TEST_F(LifecycleTest, SteppingFromInsideAFrameIsRefused) {
  struct Nested : Component {
    // The inner Step throws, and the exception is logged like that of any other callback. The
    // outer frame goes on to its end, and the frame count of 1 shows that the refused step did not
    // count.
    void Update() override { Engine::current().Step(0.1); }
  };
  GameObject::Create("N").AddComponent<Nested>();
  engine.Step(0.1);
  EXPECT_TRUE(log.Contains(LogType::Exception, "Nested.Update: Engine::Step called from inside"));
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST(DebugLog, SinksMayRemoveThemselvesAndAddOthersWhileWriting) {
  std::vector<std::string> seen;
  Debug::SetConsoleOutput(false);
  Debug::SinkId second = 0;
  Debug::SinkId first = 0;
  // The sink reads its own id through a reference, since the id is known only after AddSink has
  // returned. The sink it adds must not receive the message being written: "one" reaches the first
  // only, "two" the second only and "three" neither.
  first = Debug::AddSink([&](LogType, std::string_view m) {
    seen.push_back("first:" + std::string(m));
    Debug::RemoveSink(first);
    second = Debug::AddSink([&](LogType, std::string_view m2) { seen.push_back("second:" + std::string(m2)); });
  });
  Debug::Log("one");
  Debug::Log("two");
  Debug::RemoveSink(second);
  Debug::Log("three");
  // Console output is a global setting, so it is switched back on for the tests that follow.
  Debug::SetConsoleOutput(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"first:one", "second:two"}));
}

TEST(EngineTeardown, DisablesAndDestroysWhatIsAliveAndFreesEverything) {
  LogCapture log;
  Journal journal;
  // A baseline to compare with, so that objects alive before this test do not matter.
  const std::size_t before = detail::LiveObjectCount();
  Ref<GameObject> survivor;
  {
    Engine engine;
    // Only one engine may exist at a time; the failed attempt leaves the first one working.
    EXPECT_THROW(Engine second, std::logic_error);
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Recorder>(&journal, "A");
    // Survives scene loads but not the engine: teardown still disables and destroys it.
    Object::DontDestroyOnLoad(&a);
    survivor = &a;
    // A template gets no callbacks, so "T" never shows up in the journal, yet it has to be freed
    // with the rest.
    GameObject& tmpl = GameObject::CreateTemplate("T");
    tmpl.AddComponent<Recorder>(&journal, "T");
    engine.Step(0.1);
  }
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(survivor);
  EXPECT_EQ(detail::LiveObjectCount(), before);
  EXPECT_EQ(Engine::currentOrNull(), nullptr);
  // With the engine gone there is nothing to hold a new object, so creation throws.
  EXPECT_THROW(GameObject::Create("x"), std::logic_error);
}

}  // namespace
}  // namespace fieldops

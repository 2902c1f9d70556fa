/*
 * Checks that a reference turns empty when its target goes, whether the target is a scene object,
 * a component or plain data on the stack. Scene objects are destroyed by request and an engine
 * step then follows before the references are read. The other tests cover unique ids, references
 * through interfaces and bases, static singletons, and the error raised by going through an empty
 * reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"

namespace fieldops {
namespace {

// Not derived from Object, so a reference to it has to follow the object that implements it.
struct Screen {
  virtual ~Screen() = default;
  virtual int Refresh() = 0;
};

struct Menu : Component, Screen {
  int Refresh() override { return 42; }
};

struct Asset : Object {
  Asset() : Object("asset") {}
};

TEST(RefTest, ReadsEmptyOnceTheTargetIsDestroyedEvenWhenItsSlotIsReused) {
  Engine engine;
  GameObject& a = GameObject::Create("A");
  Ref<GameObject> ref(a);
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->name(), "A");
  Object::Destroy(&a);
  engine.Step(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
  GameObject& b = GameObject::Create("B");  // may take the freed slot
  EXPECT_FALSE(ref);
  EXPECT_NE(ref.get(), &b);
}

TEST(RefTest, AnObjectMadeAfterADestroyedOneGetsANewInstanceId) {
  Engine engine;
  std::vector<std::int64_t> seen;
  for (int round = 0; round < 3; ++round) {
    // Its slot in the registry is free again at once; its id is never handed out again.
    GameObject& go = GameObject::Create("Scene object");
    const Asset asset;
    // A copy is an object of its own and must get its own id, not the one of its source.
    const Asset copy(asset);
    for (const Object* o : {static_cast<const Object*>(&go), static_cast<const Object*>(&go.transform()),
                            static_cast<const Object*>(&asset), static_cast<const Object*>(&copy)}) {
      EXPECT_NE(o->GetInstanceID(), 0);
      EXPECT_EQ(std::count(seen.begin(), seen.end(), o->GetInstanceID()), 0) << "round " << round;
      seen.push_back(o->GetInstanceID());
    }
    Object::Destroy(&go);
    engine.Step(0.1);
  }
}

TEST(RefTest, WorksForDataAssetsAndInterfacesAndConvertsToBases) {
  Engine engine;
  Ref<Asset> assetRef;
  {
    Asset asset;
    // No destroy call is made: leaving the block ends the asset, and that alone must empty the
    // reference.
    assetRef = &asset;
    EXPECT_EQ(assetRef->name(), "asset");
  }
  EXPECT_FALSE(assetRef);

  Menu& menu = GameObject::Create("Menu").AddComponent<Menu>();
  Ref<Screen> screen(static_cast<Screen*>(&menu));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->Refresh(), 42);
  Ref<Component> base = Ref<Menu>(menu);
  EXPECT_EQ(base.get(), &menu);
  EXPECT_EQ(Object::FindObjectOfType<Screen>(), &menu);

  Object::Destroy(&menu.gameObject());
  engine.Step(0.1);
  EXPECT_FALSE(screen);
  EXPECT_FALSE(base);
}

// The persistent-singleton pattern: the first copy becomes `instance`, later copies remove
// themselves.
struct Manager : Component {
  // Static, so it outlives the engine. It must read empty after the engine ends, or the next first
  // copy would take itself for a duplicate.
  static inline Ref<Manager> instance;
  void Awake() override {
    if (instance && instance.get() != this) {
      // The duplicate returns without touching the instance, which keeps pointing at the first
      // copy.
      Destroy(&gameObject());
      return;
    }
    instance = this;
  }
};

TEST(RefTest, StaticInstanceFieldsBehaveLikePointers) {
  {
    Engine engine;
    Manager& first = GameObject::Create("M1").AddComponent<Manager>();
    GameObject::Create("M2").AddComponent<Manager>();
    engine.Step(0.1);
    EXPECT_EQ(Manager::instance.get(), &first);
    EXPECT_EQ(GameObject::Find("M2"), nullptr);
  }
  EXPECT_FALSE(Manager::instance);  // the engine took the object with it
}

struct Follower : Component {
  Ref<Transform> target;  // authored, but the target has gone
  int updates = 0;
  void Update() override {
    // Counted before the failing line, so the count shows that the call began even though it ended
    // early.
    ++updates;
    transform().SetPosition(target->position());
  }
};

TEST(RefTest, GoingThroughAnEmptyRefEndsOnlyThatCallWithALogLine) {
  LogCapture log;
  Engine engine;
  Follower& f = GameObject::Create("F").AddComponent<Follower>();
  // Called directly, the error reaches the caller.
  EXPECT_THROW(f.target->position(), std::logic_error);
  engine.RunFrames(2);
  // Inside a frame the engine catches and logs the error, and the component is still updated in
  // the next frame: two frames give two updates and two log entries.
  EXPECT_EQ(f.updates, 2);
  EXPECT_EQ(log.Count(LogType::Exception), 2);
  EXPECT_TRUE(log.Contains("Follower.Update: Ref<fieldops::Transform> is empty"));
}

}  // namespace
}  // namespace fieldops

/*
 * Runs one set of expectations over several singleton bases, then pins down single cases the
 * shared tests cannot express. Small component classes each give one base its own static instance
 * field, and trait structs pair each tested class with the way to reach that field and the
 * behaviour expected of it. The fixture registers scenes with an engine, loads them and steps
 * once, so assertions see the state after objects were created or destroyed. The instance fields
 * are static and outlive an engine, so every shared test loads its starting scene first and reads
 * the field or the accessor afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_manager.h"
#include "util/component_singleton.h"
#include "util/event_manager_singleton.h"
#include "util/singleton.h"
#include "util/singleton_internal.h"
#include "util/singleton_pro.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One component type per base, each with its own static field.
class HiddenPlain : public ComponentSingleton<HiddenPlain> {};
class HiddenPersistent : public PersistentComponentSingleton<HiddenPersistent> {};
class LoggingAnalytics : public Singleton<LoggingAnalytics> {};
class NamedScene : public SingletonScene<NamedScene> {};
class ProPersistent : public SingletonPro<ProPersistent> {};
class ProScene : public SingletonScenePro<ProScene> {};
class Internal : public SingletonInternal<Internal> {};

// Splits the type under test from the spelling of its static field. Field::Of is a template, so
// the same two selectors serve every tested class, and a test reads the field without going
// through Instance(), which could create or register something.
template <class T, class Field>
struct Base {
  using Type = T;
  static Ref<T>& field() { return Field::template Of<T>(); }
};
struct UnderscoreField {
  template <class T>
  static Ref<T>& Of() { return T::_instance; }
};
struct InstanceField {
  template <class T>
  static Ref<T>& Of() { return T::instance; }
};

// Here survivesLoads describes an object made by the accessor. A component placed in a scene still
// dies with it, which is why survivesLoads is true while removesCopies is false, a pair that only
// this base has.
struct HiddenPlainBase : Base<HiddenPlain, UnderscoreField> {
  static constexpr bool hidden = true, survivesLoads = true, removesCopies = false;
};
struct HiddenPersistentBase : Base<HiddenPersistent, InstanceField> {
  static constexpr bool hidden = true, survivesLoads = true, removesCopies = true;
};
struct NamedBase : Base<LoggingAnalytics, InstanceField> {
  static constexpr bool hidden = false, survivesLoads = true, removesCopies = true;
};
struct NamedSceneBase : Base<NamedScene, InstanceField> {
  static constexpr bool hidden = false, survivesLoads = false, removesCopies = false;
};
struct ProBase : Base<ProPersistent, InstanceField> {
  static constexpr bool hidden = false, survivesLoads = true, removesCopies = true;
};
struct ProSceneBase : Base<ProScene, InstanceField> {
  static constexpr bool hidden = false, survivesLoads = false, removesCopies = false;
};

template <class B>
class SingletonBaseTest : public ::testing::Test {
 protected:
  using Tested = typename B::Type;

  SingletonBaseTest() {
    engine.AddScene("First", [] { GameObject::Create("Placed").AddComponent<Tested>(); });
    engine.AddScene("Second", [] { GameObject::Create("Placed again").AddComponent<Tested>(); });
    engine.AddScene("Empty", [] {});
  }
  // Both calls are needed before a test looks at the result: the request names the scene, and the
  // step lets the frame's work, such as creation and destruction, run.
  void Load(const char* scene) {
    SceneManager::LoadScene(scene);
    engine.Step(kFrame);
  }

  Engine engine;
};

using AccessorBases = ::testing::Types<HiddenPlainBase, HiddenPersistentBase, NamedBase,
                                       NamedSceneBase, ProBase, ProSceneBase>;
TYPED_TEST_SUITE(SingletonBaseTest, AccessorBases);

TYPED_TEST(SingletonBaseTest, InstanceWithNoneInTheScenesCreatesOneOnce) {
  using T = typename TypeParam::Type;
  this->Load("Empty");
  // The static field is shared by all tests of this type, so this also demands that no live
  // instance is left from an earlier test. Otherwise the next call would return that one instead
  // of creating one.
  ASSERT_FALSE(TypeParam::field());

  T& created = T::Instance();
  EXPECT_EQ(TypeParam::field().get(), &created);
  EXPECT_EQ(&T::Instance(), &created);
  const GameObject& object = created.gameObject();
  if (TypeParam::hidden) {
    EXPECT_EQ(static_cast<unsigned>(object.hideFlags()), 61u);
    EXPECT_EQ(object.name(), "GameObject");  // the engine's default name
  } else {
    EXPECT_EQ(object.hideFlags(), HideFlags::None);
    EXPECT_EQ(object.name(), detail::ComponentType::Of<T>().name);
  }

  // The second load puts the created object through a scene change. For the scene variants the
  // object is gone afterwards, so its address is compared only where survivesLoads holds.
  this->Load("Empty");
  EXPECT_EQ(static_cast<bool>(TypeParam::field()), TypeParam::survivesLoads);
  if (TypeParam::survivesLoads) {
    EXPECT_EQ(&T::Instance(), &created);
  }
}

TYPED_TEST(SingletonBaseTest, InstanceFindsAComponentPlacedInTheScene) {
  using T = typename TypeParam::Type;
  this->Load("First");
  T& found = T::Instance();
  // The name shows that the placed component was found. An object created by the accessor would be
  // called "GameObject" or carry the type's name.
  EXPECT_EQ(found.gameObject().name(), "Placed");
  EXPECT_EQ(TypeParam::field().get(), &found);
}

TYPED_TEST(SingletonBaseTest, ALaterScenesCopyIsRemovedOnlyByPersistentBases) {
  using T = typename TypeParam::Type;
  this->Load("First");
  // Held as a Ref, not as a plain reference, because the object may be destroyed by the next load
  // and the Ref can then still be tested for that.
  Ref<T> first = &T::Instance();

  this->Load("Second");
  if (TypeParam::removesCopies) {
    ASSERT_TRUE(first);
    EXPECT_EQ(&T::Instance(), first.get());
    EXPECT_EQ(GameObject::Find("Placed again"), nullptr);  // the whole object went
  } else if (TypeParam::survivesLoads) {
    // ComponentSingleton: nothing persists or is removed; the first died with its scene.
    EXPECT_FALSE(first);
    EXPECT_EQ(T::Instance().gameObject().name(), "Placed again");
  } else {
    // Scene variants: the first died with its scene, the second registered at creation.
    EXPECT_FALSE(first);
    // Reads the field with no accessor call before it, so the second component must have
    // registered itself. The branch above goes through Instance() and does not ask for that.
    EXPECT_EQ(TypeParam::field()->gameObject().name(), "Placed again");
  }
}

// The surviving first copy of a persistent base keeps the scene's later copy out for good.
TEST(SingletonTest, FirstOfTwoScenesSurvivesAndTheSecondDestroysItsWholeObject) {
  Engine engine;
  engine.AddScene("Menu", [] { GameObject::Create("Analytics").AddComponent<LoggingAnalytics>(); });
  engine.AddScene("Gameplay", [] {
    GameObject& copy = GameObject::Create("Analytics copy");
    // The child is attached before the component is added, so it already belongs to the copy when
    // the copy is removed, and must go with it.
    GameObject::Create("Child of copy", &copy.transform());
    copy.AddComponent<LoggingAnalytics>();
  });
  SceneManager::LoadScene("Menu");
  engine.Step(kFrame);
  LoggingAnalytics* first = &LoggingAnalytics::Instance();
  EXPECT_TRUE(first->gameObject().isPersistent());

  SceneManager::LoadScene("Gameplay");
  engine.Step(kFrame);
  EXPECT_EQ(&LoggingAnalytics::Instance(), first);
  EXPECT_EQ(GameObject::Find("Analytics copy"), nullptr);
  EXPECT_EQ(GameObject::Find("Child of copy"), nullptr);
  EXPECT_EQ(Object::FindObjectsOfType<LoggingAnalytics>().size(), 1u);
}

TEST(SingletonTest, SceneVariantTakesOverOnlyAfterTheRegisteredOneIsGone) {
  Engine engine;
  engine.AddScene("First", [] { GameObject::Create("Registered").AddComponent<NamedScene>(); });
  engine.AddScene("Empty", [] {});
  SceneManager::LoadScene("First");
  engine.Step(kFrame);
  NamedScene* registered = NamedScene::instance.get();
  ASSERT_NE(registered, nullptr);

  GameObject& keeper = GameObject::Create("Waiting");
  // Marked before the load so that the second component outlives the scene holding the registered
  // one. Without this both would be destroyed and Instance() would have nothing to find.
  Object::DontDestroyOnLoad(&keeper);
  NamedScene& waiting = keeper.AddComponent<NamedScene>();
  EXPECT_EQ(NamedScene::instance.get(), registered);  // created while another is registered
  EXPECT_EQ(&NamedScene::Instance(), registered);

  SceneManager::LoadScene("Empty");
  engine.Step(kFrame);
  // The waiting component is alive, yet the field stays empty: it does not move up by itself. The
  // accessor call on the next line searches for it and stores it.
  EXPECT_FALSE(NamedScene::instance);
  EXPECT_EQ(&NamedScene::Instance(), &waiting);  // found by search
  EXPECT_EQ(NamedScene::instance.get(), &waiting);
}

TEST(SingletonTest, InstanceRegisteredBeforeItsOwnCreationStepIsKept) {
  Engine engine;
  // Declared outside the builder, which captures it by reference and fills it during the load, so
  // it must stay in scope until the step is done.
  Ref<HiddenPersistent> early;
  engine.AddScene("First", [&] {
    GameObject::Create("Early").AddComponent<HiddenPersistent>();
    early = &HiddenPersistent::Instance();  // the builder runs before any Awake
  });
  SceneManager::LoadScene("First");
  engine.Step(kFrame);
  ASSERT_TRUE(early);
  EXPECT_EQ(early->gameObject().name(), "Early");
  // When the component's own creation step runs, the field already refers to that component. It
  // must recognise itself there rather than take the filled field for an earlier copy and destroy
  // its object.
  EXPECT_EQ(HiddenPersistent::instance, early);
  EXPECT_NE(GameObject::Find("Early"), nullptr);
}

TEST(SingletonTest, InternalRegistersTheFirstAndRemovesNothing) {
  Engine engine;
  Internal& first = GameObject::Create("One").AddComponent<Internal>();
  Internal& second = GameObject::Create("Two").AddComponent<Internal>();
  engine.Step(kFrame);
  EXPECT_EQ(Internal::instance.get(), &first);
  EXPECT_NE(GameObject::Find("Two"), nullptr);
  // "Two" is still alive when the first goes, so the empty field after the step shows that an
  // existing component does not take the free place.
  Object::Destroy(&first.gameObject());
  engine.Step(kFrame);
  EXPECT_FALSE(Internal::instance);  // no accessor, no search: empty until another is created
  (void)second;
}

TEST(SingletonTest, ProVariantsAreROLs) {
  Engine engine;
  ProPersistent& pro = ProPersistent::Instance();
  EXPECT_NE(dynamic_cast<ROL*>(&pro), nullptr);
  EXPECT_EQ(pro.gameObject().name(), "ProPersistent");
}

TEST(EventManagerSingletonTest, IsAHiddenPersistentSingleton) {
  Engine engine;
  engine.AddScene("Empty", [] {});
  EventManagerSingleton& events = EventManagerSingleton::Instance();
  EXPECT_EQ(static_cast<unsigned>(events.gameObject().hideFlags()), 61u);
  SceneManager::LoadScene("Empty");
  engine.Step(kFrame);
  EXPECT_EQ(&EventManagerSingleton::Instance(), &events);
}

// At namespace scope because the handlers are plain functions without captures. Their addresses
// also serve to remove them again.
std::vector<std::string> heard;
void OnStarted() { heard.push_back("started"); }
void OnLevel(int level) { heard.push_back("level " + std::to_string(level)); }

TEST(EventManagerSingletonTest, NotificationsReachTheirSubscribersOnly) {
  heard.clear();
  EventManagerSingleton::OnGameStarted.Add(&OnStarted);
  EventManagerSingleton::OnLevelStarted.Add(&OnLevel);
  EventManagerSingleton::OnGameStarted.Raise();
  EventManagerSingleton::OnLevelStarted.Raise(7);
  EventManagerSingleton::OnLevelCompleted.Raise(7);  // nobody listens
  EventManagerSingleton::OnGameExited.Raise();
  // The events are static and outlive the test, so both handlers are taken off again. The raise
  // that follows proves it: a handler left in place would add a second "started" to the two
  // expected entries.
  EventManagerSingleton::OnGameStarted.Remove(&OnStarted);
  EventManagerSingleton::OnLevelStarted.Remove(&OnLevel);
  EventManagerSingleton::OnGameStarted.Raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "level 7"}));
}

}  // namespace
}  // namespace fieldops

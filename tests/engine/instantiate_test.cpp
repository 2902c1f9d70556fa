/*
 * Checks that copying an object tree yields an independent tree whose inner references point into
 * the copy. The fixture builds a template with two children and a component that refers to its own
 * tree, to itself and to an outside object. Tests copy it in several ways and compare the result
 * with the template. Counters in the component show when its callbacks ran, because templates must
 * stay dormant while their copies live normally.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"

namespace fieldops {
namespace {

// A component with the kinds of references authored content holds.
struct Enemy : Component {
  int hitPoints = 100;
  Ref<Transform> head;                // inside the copied hierarchy
  Ref<Enemy> self;                    // the component itself
  Ref<GameObject> player;             // outside the hierarchy
  std::vector<Ref<GameObject>> parts;  // inside, in a container
  // Starts at 0 in the template, so a copy showing 1 was woken exactly once after its values were
  // copied.
  int awakes = 0;
  void Awake() override { ++awakes; }
  int updates = 0;
  void Update() override { ++updates; }
};

// Can be added to an object like other components. The deleted copy constructor matters only when
// an instance is to be copied, which then fails at run time with logic_error.
struct NotCopyable : Component {
  NotCopyable() = default;
  NotCopyable(const NotCopyable&) = delete;
};

class InstantiateTest : public ::testing::Test {
 protected:
  // Runs after the members below are initialised, so the engine and the player already exist. The
  // player is deliberately not a child of root, which gives the component one reference that
  // copying must leave alone.
  InstantiateTest() {
    GameObject& root = GameObject::CreateTemplate("Enemy");
    GameObject& head = GameObject::Create("Head", &root.transform());
    GameObject& arm = GameObject::Create("Arm", &root.transform());
    head.transform().SetLocalPosition({0, 2, 0});
    Enemy& e = root.AddComponent<Enemy>();
    e.head = &head.transform();
    e.self = &e;
    e.player = &player;
    e.parts = {&head, &arm};
    e.hitPoints = 80;
    prefab = &root;
  }
  LogCapture log;
  Engine engine;
  GameObject& player = GameObject::Create("Player");
  GameObject* prefab = nullptr;
};

TEST_F(InstantiateTest, CopyHasTheValuesAndReferencesPointIntoTheCopy) {
  GameObject& copy = Object::Instantiate(*prefab, Vector3{5, 0, 0}, Quaternion::identity());
  EXPECT_EQ(copy.name(), "Enemy(Clone)");
  ASSERT_EQ(copy.childCount(), 2);
  Enemy* e = copy.GetComponent<Enemy>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->hitPoints, 80);
  // Comparing addresses matters here: a plain member-wise copy would still point at the template's
  // head and yet hold equal values.
  EXPECT_EQ(e->head.get(), &copy.GetChildObject(0).transform());
  EXPECT_EQ(e->self.get(), e);
  EXPECT_EQ(e->player.get(), &player);  // outside references are kept
  ASSERT_EQ(e->parts.size(), 2u);
  EXPECT_EQ(e->parts[0].get(), &copy.GetChildObject(0));
  EXPECT_EQ(e->parts[1].get(), &copy.GetChildObject(1));
  EXPECT_EQ(e->awakes, 1);
  // The head keeps its local offset, so its world position is (5, 0, 0) + (0, 2, 0) = (5, 2, 0).
  EXPECT_EQ(copy.GetChildObject(0).transform().position(), (Vector3{5, 2, 0}));
  // The template itself is untouched and never runs.
  Enemy* original = prefab->GetComponent<Enemy>();
  EXPECT_EQ(original->head.get(), &prefab->GetChildObject(0).transform());
  EXPECT_EQ(original->awakes, 0);
}

TEST_F(InstantiateTest, TemplatesAreNeverUpdatedNorFoundAndChangesShowInLaterCopies) {
  engine.RunFrames(3);
  EXPECT_EQ(prefab->GetComponent<Enemy>()->updates, 0);
  EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Enemy>(true), nullptr);
  EXPECT_FALSE(prefab->activeInHierarchy());

  prefab->GetComponent<Enemy>()->hitPoints = 55;
  // Copying through a component copies its whole object and returns the matching component of the
  // copy. The 55 set on the template just before must show up in it.
  Enemy& e = Object::Instantiate(*prefab->GetComponent<Enemy>());
  EXPECT_EQ(e.hitPoints, 55);
  EXPECT_EQ(Object::FindObjectOfType<Enemy>(), &e);
  engine.Step(0.1);
  EXPECT_EQ(e.updates, 1);
}

TEST_F(InstantiateTest, CopyTakesTheOriginalsActiveFlag) {
  // A template is not active in the hierarchy anyway, but its own flag is still stored and passed
  // on. The copy therefore starts switched off, and its Awake waits for the first activation.
  prefab->SetActive(false);
  GameObject& copy = Object::Instantiate(*prefab);
  EXPECT_FALSE(copy.activeSelf());
  Enemy* e = copy.GetComponent<Enemy>();
  EXPECT_EQ(e->awakes, 0);
  copy.SetActive(true);
  EXPECT_EQ(e->awakes, 1);
}

TEST_F(InstantiateTest, CopyUnderAParentKeepsItsLocalPlacement) {
  GameObject& holder = GameObject::Create("Holder");
  holder.transform().SetPosition({10, 0, 0});
  GameObject& copy = Object::Instantiate(*prefab, &holder.transform());
  EXPECT_EQ(copy.transform().parent(), &holder.transform());
  // The template's root has local position (0, 0, 0), so the copy lands exactly on its parent at x
  // = 10.
  EXPECT_EQ(copy.transform().position(), (Vector3{10, 0, 0}));
}

TEST_F(InstantiateTest, CopyingAComponentThatCannotBeCopiedThrowsAndCreatesNothing) {
  GameObject& t = GameObject::CreateTemplate("Bad");
  t.AddComponent<NotCopyable>();
  // Counted after the template has been made, so a difference could only come from a partly built
  // copy left behind by the failed call.
  const int before = engine.loadedObjectCount();
  EXPECT_THROW(Object::Instantiate(t), std::logic_error);
  EXPECT_EQ(engine.loadedObjectCount(), before);
}

TEST_F(InstantiateTest, InstancesCanBeCopiedToo) {
  GameObject& first = Object::Instantiate(*prefab);
  first.GetComponent<Enemy>()->hitPoints = 3;
  GameObject& second = Object::Instantiate(first);
  // 3 and not the template's 80, so the values come from the instance. Its head reference, already
  // moved once into the first copy, has to be moved again into the second.
  Enemy* e = second.GetComponent<Enemy>();
  EXPECT_EQ(e->hitPoints, 3);
  EXPECT_EQ(e->head.get(), &second.GetChildObject(0).transform());
  EXPECT_EQ(second.name(), "Enemy(Clone)(Clone)");
}

}  // namespace
}  // namespace fieldops

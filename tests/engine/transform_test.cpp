/*
 * Checks the transform hierarchy: world values worked out through the parents, reparenting, lookup
 * by path and sibling order. The fixture builds one parent with one child, and the tests move or
 * relink these and compare the results. Changes to the links also affect whether an object counts
 * as active, which a recorder component makes visible through its enable and disable calls.
 * Refused links must leave the tree as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "recorder.h"

namespace fieldops {
namespace {

// Rotation brings float rounding with it, so exact comparison would fail. All three axes are
// checked even when the first is off, which shows the whole error.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  testing::Journal journal;  // outlives the engine, whose teardown still writes into it
  Engine engine;
  GameObject& parent = GameObject::Create("Parent");
  // Needs the engine and the parent, both declared above and so built first.
  GameObject& child = GameObject::Create("Child", &parent.transform());
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  Transform& p = parent.transform();
  Transform& c = child.transform();
  p.SetPosition({10, 0, 0});
  p.SetRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), turns to (2, 0,
  // 0) and moves to (12, 0, 0).
  ExpectNear(c.position(), {12, 0, 0});  // forward of a parent turned right, scaled by 2
  ExpectNear(c.forward(), {1, 0, 0});
  ExpectNear(c.lossyScale(), {2, 2, 2});
  ExpectNear(p.InverseTransformPoint(c.position()), {0, 0, 1});
  // The way back undoes this in reverse order: minus the parent's position leaves (0, 4, 0), the
  // turn about y does not change it, and halving gives (0, 2, 0).
  c.SetPosition({10, 4, 0});
  ExpectNear(c.localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  GameObject& other = GameObject::Create("Other");
  other.transform().SetPosition({0, 0, 5});
  child.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetPosition({3, 0, 0});
  // With true the world position stays: 3 from the parent plus 1 local makes 4. The local position
  // becomes (4, 0, -5), because the new parent stands at z = 5.
  child.transform().SetParent(&other.transform(), true);
  ExpectNear(child.transform().position(), {4, 0, 0});
  // With false those local numbers are kept as they are, so the child moves in the world. The
  // child must also leave the old parent's list, as the counts show.
  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {4, 0, -5});
  EXPECT_EQ(parent.transform().childCount(), 1);
  EXPECT_EQ(other.transform().childCount(), 0);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantOrAcrossTemplatesIsRefused) {
  // A link to itself or to a descendant would close a loop, and a walk up the parents would never
  // end. Templates are kept apart from live objects, so a link between the two is refused as well.
  EXPECT_THROW(parent.transform().SetParent(&child.transform()), std::invalid_argument);
  EXPECT_THROW(parent.transform().SetParent(&parent.transform()), std::invalid_argument);
  GameObject& tmpl = GameObject::CreateTemplate("T");
  EXPECT_THROW(child.transform().SetParent(&tmpl.transform()), std::invalid_argument);
  EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesAndBackEnables) {
  child.AddComponent<testing::Recorder>(&journal, "C");
  GameObject& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  // Drops the entries from adding the component, leaving only what the reparenting causes.
  journal.clear();
  child.transform().SetParent(&hidden.transform());
  EXPECT_EQ(journal, (testing::Journal{"C.OnDisable"}));
  // A null parent makes the child a root. It was never switched off itself, so it is active again
  // without a SetActive call, and Awake does not run a second time.
  child.transform().SetParent(nullptr);
  EXPECT_EQ(journal, (testing::Journal{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(TransformTest, FindWalksPathsOfDirectChildren) {
  GameObject& title = GameObject::Create("Title", &child.transform());
  title.SetActive(false);  // inactive children are found too
  EXPECT_EQ(parent.transform().Find("Child/Title"), &title.transform());
  EXPECT_EQ(parent.transform().Find("Child"), &child.transform());
  // Title is a grandchild, and a single name looks at direct children only, so the full path is
  // needed.
  EXPECT_EQ(parent.transform().Find("Title"), nullptr);
  EXPECT_EQ(parent.transform().Find("Child/Nope"), nullptr);
  // With one child, 0 is the only valid index. A bad index throws, whereas a failed Find gives
  // null.
  EXPECT_THROW(parent.transform().GetChild(1), std::out_of_range);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  GameObject& second = GameObject::Create("Second", &parent.transform());
  second.transform().SetAsFirstSibling();
  EXPECT_EQ(&parent.transform().GetChild(0), &second.transform());
  EXPECT_EQ(child.transform().GetSiblingIndex(), 1);
  // An index past the end is cut to the last place, which is 1 with two children.
  second.transform().SetSiblingIndex(99);
  EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace fieldops

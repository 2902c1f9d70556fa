/*
 * Exercises the engine's physics through its public calls: contact reports, ignored pairs, shape
 * overlap, body motion, ray casts, sphere queries and scaled shapes. Most of the contact tests
 * place balls and boxes that carry a ContactLog, advance the engine by fixed steps and compare the
 * strings the logs wrote into the fixture's journal. The journal keeps arrival order, so one
 * equality check covers who heard a contact, how often and in what sequence. The randomized test
 * works out its expected contacts and ray hits by brute force instead, before each step. Tables
 * that build objects per case destroy them and run a zero-length frame before the next case.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/internal/physics_world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/objects/transform.h"

namespace fieldops {
namespace {

using Journal = std::vector<std::string>;

// Notes every contact its object hears as "<self> trigger|collision <other>".
class ContactLog : public Component {
 public:
  // The journal is borrowed, not owned. Several logs share one, which is what makes the order of
  // entries between different objects comparable.
  explicit ContactLog(Journal* journal) : journal_(journal) {}

 protected:
  void OnTriggerEnter(Collider& other) override {
    journal_->push_back(name() + " trigger " + other.name());
  }
  // The contact names the other party, so the receiver comes first in the entry and one contact
  // between two logged objects gives two mirrored entries.
  void OnCollisionEnter(const Collision& c) override {
    journal_->push_back(name() + " collision " + c.gameObject->name());
  }

 private:
  Journal* journal_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // One fixed step per frame.
  void StepFixed(int steps = 1) {
    // Fifty of these steps make one simulated second, a figure the body motion test relies on.
    for (int i = 0; i < steps; ++i) engine.Step(0.02);
  }

  // Both helpers set the position before adding the collider and give each object one ContactLog.
  // A contact between two such objects therefore yields two journal entries, and an extra log on
  // an object adds one more.
  GameObject& Ball(const char* name, Vector3 at, float radius = 0.5f, bool trigger = false) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    go.AddComponent<SphereCollider>(radius).SetIsTrigger(trigger);
    go.AddComponent<ContactLog>(&journal);
    return go;
  }
  GameObject& Box(const char* name, Vector3 at, Vector3 size, bool trigger = false) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>(size).SetIsTrigger(trigger);
    go.AddComponent<ContactLog>(&journal);
    return go;
  }

  // Declared before the engine, so it is built first and destroyed last, and covers what the
  // engine logs while starting and shutting down. The journal is declared last and goes first, so
  // a ContactLog must not write to it during teardown.
  LogCapture log;
  Engine engine;
  Journal journal;
};

// A stays at the origin while B visits the listed positions, one fixed step at each. The expected
// journal holds entries for the beginning of a contact and none for its continuation: three steps
// at the near position give two entries, not six.
TEST_F(PhysicsTest, ContactsAreReportedOncePerPairWhileTouching) {
  const Vector3 near{0.8f, 0.0f, 0.0f};  // the two 0.5 balls overlap
  const Vector3 far{5.0f, 0.0f, 0.0f};
  struct Case {
    const char* name;
    bool aTrigger, bTrigger;
    // Runs once, after both balls exist and before the first step, so a change made here is in
    // force for the whole case.
    void (*arrange)(GameObject& a, GameObject& b);
    std::vector<Vector3> bPositions;  // one fixed step at each
    Journal expected;
  };
  // Has no captures, as is needed for a lambda to convert to the plain function pointer in Case.
  auto none = [](GameObject&, GameObject&) {};
  const Case cases[] = {
      {"collision, both hear it once", false, false, none, {near, near, near},
       {"A collision B", "B collision A"}},
      {"trigger on one side makes it a trigger contact", false, true, none, {near, near},
       {"A trigger B", "B trigger A"}},
      {"two triggers", true, true, none, {near}, {"A trigger B", "B trigger A"}},
      {"apart: nothing", false, false, none, {far, far}, {}},
      {"exactly touching counts", false, false, none, {Vector3{1.0f, 0.0f, 0.0f}},
       {"A collision B", "B collision A"}},
      {"reported again after separating", false, false, none, {near, far, near},
       {"A collision B", "B collision A", "A collision B", "B collision A"}},
      {"disabled collider takes no part", false, false,
       [](GameObject&, GameObject& b) { b.GetComponent<Collider>()->SetEnabled(false); }, {near, near},
       {}},
      {"inactive object takes no part", false, false,
       [](GameObject&, GameObject& b) { b.SetActive(false); }, {near}, {}},
      {"ignored pair", false, false,
       [](GameObject& a, GameObject& b) {
         // The far position in this row pulls the pair apart and brings it back, so the row also
         // shows that separating does not lift the ignore.
         Physics::IgnoreCollision(*a.GetComponent<Collider>(), *b.GetComponent<Collider>());
       },
       {near, far, near}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameObject& a = Ball("A", Vector3::zero(), 0.5f, c.aTrigger);
    // B starts out of reach, so nothing can touch before the first listed position is applied.
    GameObject& b = Ball("B", far, 0.5f, c.bTrigger);
    c.arrange(a, b);
    for (Vector3 p : c.bPositions) {
      b.transform().SetPosition(p);
      StepFixed();
    }
    EXPECT_EQ(journal, c.expected);
    Object::Destroy(&a);
    Object::Destroy(&b);
    // A frame of no time gives the destroyed pair its chance to go before the next case builds a
    // new A and B under the same names.
    engine.Step(0.0);
  }
}

// Five steps run, and both colliders take part in the first, third and fifth. Each of those
// reports the pair as new, giving three times two entries, although neither ball ever moves. The
// steps in between let the pair be seen as not touching, once through an inactive object and once
// through a disabled collider.
TEST_F(PhysicsTest, ReenablingATouchingColliderReportsANewContact) {
  GameObject& a = Ball("A", Vector3::zero());
  GameObject& b = Ball("B", {0.5f, 0.0f, 0.0f});
  StepFixed();
  b.SetActive(false);  // a pooled pickup taken back ...
  StepFixed();
  b.SetActive(true);  // ... and handed out again at the same place
  StepFixed();
  a.GetComponent<Collider>()->SetEnabled(false);
  StepFixed();
  a.GetComponent<Collider>()->SetEnabled(true);
  StepFixed();
  EXPECT_EQ(journal, (Journal{"A collision B", "B collision A", "A collision B", "B collision A",
                              "A collision B", "B collision A"}));
}

TEST_F(PhysicsTest, IgnoredPairStaysIgnoredForGood) {
  GameObject& corpse = Ball("Corpse", Vector3::zero());
  GameObject& walker = Ball("Walker", {0.5f, 0.0f, 0.0f});
  Collider& c1 = *corpse.GetComponent<Collider>();
  Collider& c2 = *walker.GetComponent<Collider>();
  // Passed in the opposite order from the query on the next line, so the pair has to be stored
  // without regard to order.
  Physics::IgnoreCollision(c2, c1);
  EXPECT_TRUE(Physics::GetIgnoreCollision(c1, c2));
  StepFixed();
  corpse.SetActive(false);  // reuse from a pool does not lift it
  StepFixed();
  corpse.SetActive(true);
  // Switched off and on with no step in between, a second way besides deactivating the object in
  // which the ignore might have been lost.
  c1.SetEnabled(false);
  c1.SetEnabled(true);
  StepFixed(3);
  EXPECT_TRUE(journal.empty());
  // Ray casts still see an ignored collider.
  RaycastHit hit;
  // Corpse's surface is met at x = -0.5 and Walker's at x = 0, so the nearer one, c1, is expected.
  EXPECT_TRUE(Physics::Raycast({-5.0f, 0.0f, 0.0f}, Vector3::right(), hit));
  EXPECT_EQ(hit.collider, &c1);
  // Passing false lifts the ignore. The balls have overlapped all along, yet the next step reports
  // them as a new contact, because an ignored pair was not counted as touching.
  Physics::IgnoreCollision(c1, c2, false);
  StepFixed();
  EXPECT_EQ(journal, (Journal{"Corpse collision Walker", "Walker collision Corpse"}));
}

// The ignore belongs to the template's own collider, not to copies made from it. The copy's log
// writes to the same journal, so the borrowed pointer is carried over by Instantiate. Other is
// listed first because it was created before the copy.
TEST_F(PhysicsTest, CopiesDoNotInheritIgnoredPairs) {
  GameObject& tmpl = GameObject::CreateTemplate("Zone");
  tmpl.AddComponent<SphereCollider>();
  tmpl.AddComponent<ContactLog>(&journal);
  GameObject& other = Ball("Other", Vector3::zero());
  Physics::IgnoreCollision(*tmpl.GetComponent<Collider>(), *other.GetComponent<Collider>());
  GameObject& copy = Object::Instantiate(tmpl, Vector3{0.5f, 0.0f, 0.0f}, Quaternion::identity());
  StepFixed();
  EXPECT_EQ(journal, (Journal{"Other collision Zone(Clone)", "Zone(Clone) collision Other"}));
  EXPECT_FALSE(Physics::GetIgnoreCollision(*copy.GetComponent<Collider>(), *other.GetComponent<Collider>()));
}

// The box reaches 1 from the origin and the ball 0.5 from its centre, so on one axis they touch up
// to 1.5: 1.4 does and 1.6 does not. Two boxes touch while every axis distance is within 1 + 1 =
// 2, so 2.1 on z alone is enough to part them.
TEST_F(PhysicsTest, ShapesMeetAsBallsAndWorldAlignedBoxes) {
  struct Case {
    const char* name;
    Collider::Shape a, b;
    Vector3 bAt;
    bool touch;
  };
  const Case cases[] = {
      // Box of size 2 at the origin (faces at +-1), ball radius 0.5.
      {"ball beside box face", Collider::Shape::Box, Collider::Shape::Sphere, {1.4f, 0.0f, 0.0f}, true},
      {"ball off box face", Collider::Shape::Box, Collider::Shape::Sphere, {1.6f, 0.0f, 0.0f}, false},
      // Off a corner: per-axis gaps of 0.4 give a distance of 0.69 > 0.5 although the boxes
      // around the shapes overlap.
      {"ball off box corner", Collider::Shape::Box, Collider::Shape::Sphere, {1.4f, 1.4f, 1.4f}, false},
      {"boxes overlapping", Collider::Shape::Box, Collider::Shape::Box, {1.9f, 1.9f, 0.0f}, true},
      {"boxes apart on one axis", Collider::Shape::Box, Collider::Shape::Box, {1.0f, 0.0f, 2.1f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    auto make = [&](const char* name, Collider::Shape s, Vector3 at) -> GameObject& {
      return s == Collider::Shape::Box ? Box(name, at, {2.0f, 2.0f, 2.0f}) : Ball(name, at);
    };
    GameObject& a = make("A", c.a, Vector3::zero());
    GameObject& b = make("B", c.b, c.bAt);
    StepFixed();
    // A contact is heard once by each of the two objects, hence two entries or none.
    EXPECT_EQ(journal.size(), c.touch ? 2u : 0u);
    Object::Destroy(&a);
    Object::Destroy(&b);
    engine.Step(0.0);
  }
}

TEST_F(PhysicsTest, BoxesStayWorldAlignedWhenTheirObjectTurns) {
  GameObject& box = Box("Box", Vector3::zero(), {4.0f, 1.0f, 1.0f});
  // A quarter turn would bring the box's half size of 0.5 onto x, which is 1.2 short of the ball's
  // near side at 2.2 - 0.5 = 1.7. With the turn ignored, the half size along x stays 2 and they
  // overlap.
  box.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Ball("Ball", {2.2f, 0.0f, 0.0f});  // inside the long side only if the box did not turn
  StepFixed();
  EXPECT_EQ(journal.size(), 2u);
}

// B lies 0.6 from each of the others and touches both, while C and A are 1.2 apart and do not
// meet. Pairs are ordered by their earlier member and then by the later one, so C with B comes
// before A with B. Inside a pair the object created first hears first.
TEST_F(PhysicsTest, NewContactsOfOneStepComeInCreationOrder) {
  // Created C, A, B; positioned so that sorting by place or address would give another order.
  GameObject& c = Ball("C", {0.6f, 0.0f, 0.0f});
  GameObject& a = Ball("A", {-0.6f, 0.0f, 0.0f});
  GameObject& b = Ball("B", {0.0f, 0.0f, 0.0f});
  (void)c;
  (void)a;
  (void)b;
  StepFixed();
  EXPECT_EQ(journal, (Journal{"C collision B", "B collision C", "A collision B", "B collision A"}));
}

// Player ends up with three logs, one from the helper and two added here. The disabled one stays
// silent, so two entries come from Player, and both arrive before Pickup's. Player alone is a
// trigger, which is enough to make the contact a trigger contact.
TEST_F(PhysicsTest, EveryEnabledComponentOfBothObjectsHearsTheContact) {
  GameObject& player = Ball("Player", Vector3::zero(), 0.5f, true);
  player.AddComponent<ContactLog>(&journal);
  player.AddComponent<ContactLog>(&journal).SetEnabled(false);
  Box("Pickup", {0.5f, 0.0f, 0.0f}, Vector3::one());
  StepFixed();
  EXPECT_EQ(journal, (Journal{"Player trigger Pickup", "Player trigger Pickup", "Pickup trigger Player"}));
}

TEST_F(PhysicsTest, AnExceptionInOneReceiverEndsOnlyThatCall) {
  struct Throwing : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  GameObject& a = Ball("A", Vector3::zero(), 0.5f, true);
  // Sits between two logs on purpose. The entry after it shows that A's later components are still
  // called, and B's entry shows that the other object is too.
  a.AddComponent<Throwing>();
  a.AddComponent<ContactLog>(&journal);
  Ball("B", {0.5f, 0.0f, 0.0f});
  StepFixed();
  EXPECT_EQ(journal, (Journal{"A trigger B", "A trigger B", "B trigger A"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "OnTriggerEnter"));
}

TEST_F(PhysicsTest, ContactsComeAfterFixedUpdateAndBodyMotion) {
  // A body moving at 25 units/s crosses 0.5 units in one 0.02 s step and reaches the target.
  GameObject& shot = Ball("Shot", {-1.2f, 0.0f, 0.0f}, 0.25f);  // reach 0.75: apart
  Rigidbody& rb = shot.AddComponent<Rigidbody>();
  rb.SetVelocity({25.0f, 0.0f, 0.0f});
  GameObject& target = Ball("Target", Vector3::zero(), 0.5f);
  struct Velocity : Component {
    Vector3 relative;
    void OnCollisionEnter(const Collision& c) override { relative = c.relativeVelocity; }
  };
  Velocity& seen = target.AddComponent<Velocity>();
  StepFixed();
  EXPECT_NEAR(shot.transform().position().x, -0.7f, 1e-5f);
  EXPECT_EQ(journal, (Journal{"Shot collision Target", "Target collision Shot"}));
  // Target has no body and stands still, so the velocity it hears is the shot's own, positive
  // along the direction in which the shot approaches.
  EXPECT_EQ(seen.relative, (Vector3{25.0f, 0.0f, 0.0f}));
}

TEST_F(PhysicsTest, RigidBodiesIntegrateForcesButKinematicOnesDoNot) {
  GameObject& a = GameObject::Create("A");
  Rigidbody& free = a.AddComponent<Rigidbody>();
  free.SetMass(2.0f);
  // An impulse is divided by the mass, 10 / 2 = 5, so the mass has to be set before the push.
  free.AddForce({0.0f, 0.0f, 10.0f}, ForceMode::Impulse);  // +5 units/s at once
  GameObject& b = GameObject::Create("B");
  Rigidbody& kinematic = b.AddComponent<Rigidbody>();
  kinematic.SetIsKinematic(true);
  // Both this velocity change and the gravity set below must have no effect on a kinematic body;
  // its position is compared exactly with the origin.
  kinematic.AddForce({0.0f, 0.0f, 10.0f}, ForceMode::VelocityChange);
  kinematic.SetUseGravity(true);
  free.SetUseGravity(true);
  StepFixed(50);  // one second
  EXPECT_NEAR(a.transform().position().z, 5.0f, 1e-3f);
  // The bound is loose enough for either order of integration: with g near 9.8, fifty steps fall
  // about 4.8 when a step moves before gravity is added and about 5.0 when it moves after.
  EXPECT_LT(a.transform().position().y, -4.5f);  // about g/2 for the first second
  EXPECT_EQ(b.transform().position(), Vector3::zero());
  EXPECT_THROW(free.SetMass(0.0f), std::invalid_argument);
}

// --- Ray casts ---

TEST_F(PhysicsTest, RaycastFindsTheNearestVisibleColliderAndItsTag) {
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    std::int32_t mask;
    QueryTriggerInteraction triggers;
    const char* expectObject;  // null: no hit
    float expectDistance;
  };
  // Along +x from the origin: a trigger volume at 3, an enemy (layer 8, tag "Flesh") at 5, a
  // wall box at 10, a ball on layer 2 ("Ignore Raycast") at 2.
  const std::int32_t all = Physics::kAllLayers;
  const std::int32_t def = Physics::kDefaultRaycastLayers;
  const Case cases[] = {
      {"nearest solid behind a trigger when triggers are ignored", {}, Vector3::right(), 100.0f, def,
       QueryTriggerInteraction::Ignore, "Enemy", 4.5f},
      {"triggers are hit by default", {}, Vector3::right(), 100.0f, def,
       QueryTriggerInteraction::UseGlobal, "Volume", 2.5f},
      {"layer 2 only with all layers", {}, Vector3::right(), 100.0f, all,
       QueryTriggerInteraction::Ignore, "Shy", 1.5f},
      {"mask without the enemy's layer", {}, Vector3::right(), 100.0f, def & ~(1 << 8),
       QueryTriggerInteraction::Ignore, "Wall", 9.0f},
      {"too short", {}, Vector3::right(), 4.0f, def, QueryTriggerInteraction::Ignore, nullptr, 0.0f},
      {"direction need not be unit length", {}, Vector3{7.0f, 0.0f, 0.0f}, 100.0f, def,
       QueryTriggerInteraction::Ignore, "Enemy", 4.5f},
      {"starting inside the enemy reaches the wall", {5.0f, 0.0f, 0.0f}, Vector3::right(), 100.0f, def,
       QueryTriggerInteraction::Ignore, "Wall", 4.0f},
      {"pointing away", {}, Vector3::left(), 100.0f, all, QueryTriggerInteraction::Collide, nullptr, 0.0f},
      {"zero direction", {}, Vector3::zero(), 100.0f, all, QueryTriggerInteraction::Collide, nullptr, 0.0f},
  };
  Ball("Volume", {3.0f, 0.0f, 0.0f}, 0.5f, true);
  GameObject& enemy = Ball("Enemy", {5.0f, 0.0f, 0.0f});
  enemy.SetLayer(8);
  enemy.SetTag("Flesh");
  Box("Wall", {10.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 4.0f}).SetTag("Wall");
  Ball("Shy", {2.0f, 0.0f, 0.0f}).SetLayer(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // An ASSERT and not an EXPECT, because the lines below read the hit object and would have none
    // after a wrong miss.
    ASSERT_EQ(found, c.expectObject != nullptr);
    if (!found) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    EXPECT_EQ(hit.gameObject()->name(), c.expectObject);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-4f);
    // Holds for this table because every row that expects a hit casts along +x; a row with another
    // direction would need its own point check.
    EXPECT_NEAR(hit.point.x, c.origin.x + c.expectDistance, 1e-4f);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 100.0f, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.tag(), "Flesh");
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  // Falls from y = 10 onto the top of Wall, whose height of 4 puts that face at y = 2, so the
  // distance is 8 and the normal points up.
  ASSERT_TRUE(Physics::Raycast({10.0f, 10.0f, 0.0f}, Vector3::down(), hit));
  EXPECT_EQ(hit.tag(), "Wall");
  EXPECT_EQ(hit.normal, Vector3::up());
  EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
}

// Both boxes show the ray the same face at x = 2.5. A later collider has to be strictly nearer to
// take the place of an earlier one.
TEST_F(PhysicsTest, RaycastTieGoesToTheColliderCreatedFirst) {
  Box("First", {3.0f, 0.0f, 0.0f}, Vector3::one());
  Box("Second", {3.0f, 0.0f, 0.0f}, Vector3::one());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit));
  EXPECT_EQ(hit.gameObject()->name(), "First");
}

TEST_F(PhysicsTest, InactiveAndTemplateCollidersAreNotHit) {
  GameObject& tmpl = GameObject::CreateTemplate("Prefab");
  tmpl.AddComponent<SphereCollider>(1.0f);
  GameObject& hidden = Ball("Hidden", {3.0f, 0.0f, 0.0f});
  // The ball lies squarely on the ray, so being inactive is the reason it is missed.
  hidden.SetActive(false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit));
  EXPECT_EQ(Physics::colliderCount(), 1);  // the hidden ball; the template never joined
}

TEST_F(PhysicsTest, OverlapSphereListsTouchingCollidersInCreationOrder) {
  Ball("Far", {10.0f, 0.0f, 0.0f});
  Box("Crate", {2.0f, 0.0f, 0.0f}, Vector3::one());
  Ball("Near", {0.5f, 0.0f, 0.0f});
  std::array<Collider*, 4> found{};
  // Crate's near face is at 2 - 0.5 = 1.5, exactly the query radius, so touching counts as
  // overlap. It comes before Near, although Near is closer, because it was created earlier.
  const int n = Physics::OverlapSphereNonAlloc(Vector3::zero(), 1.5f, found);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(found[0]->name(), "Crate");
  EXPECT_EQ(found[1]->name(), "Near");
  std::array<Collider*, 1> one{};
  // Two colliders match but the buffer holds one, so the result is the number written and not the
  // number found.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3::zero(), 1.5f, one), 1);
}

// The child's local x of 1 times the parent's scale of 2 gives world x = 2. The radius grows the
// same way, 0.5 * 2 = 1, and the bounds are twice that on each axis.
TEST_F(PhysicsTest, ScaleGrowsShapes) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  GameObject& child = GameObject::Create("Child", &parent.transform());
  child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // world x = 2
  SphereCollider& s = child.AddComponent<SphereCollider>(0.5f);
  EXPECT_EQ(s.worldCenter(), (Vector3{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(s.worldRadius(), 1.0f);
  EXPECT_EQ(s.bounds().size(), (Vector3{2.0f, 2.0f, 2.0f}));
}

// A crowd that moves, grows, shrinks, changes parents and falls asleep between steps, with a
// floor far bigger than any cell and a ball somewhere far off: the contacts each step reports,
// and the rays' hits, are exactly what testing every pair and every collider afresh gives.
TEST_F(PhysicsTest, ContactsAndRayHitsMatchTestingEveryPairAfresh) {
  // A fixed seed makes a failure repeatable. The generator's numbers are set by the C++ standard
  // but the distributions are not, so another standard library may build a different crowd.
  std::mt19937 rng(12345);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  std::vector<GameObject*> objects;
  // An index into this list stands for creation order and serves as the key in the pair sets
  // below, so each collider has to be appended as soon as it is made.
  std::vector<Collider*> colliders;  // creation order
  for (int i = 0; i < 80; ++i) {
    const std::string name = "O" + std::to_string(i);
    const Vector3 at{uniform(-12, 12), uniform(-1, 1), uniform(-12, 12)};
    GameObject& go = i % 3 == 0 ? Box(name.c_str(), at, {uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)}, i % 7 == 0)
                                : Ball(name.c_str(), at, uniform(0.1f, 1.2f), i % 5 == 0);
    objects.push_back(&go);
    colliders.push_back(go.GetComponent<Collider>());
    // Gives some objects a second collider. Two colliders of one object must not report each
    // other, and the pair loop below skips them for that reason.
    if (i % 11 == 0) colliders.push_back(&go.AddComponent<SphereCollider>(uniform(0.1f, 1)));
  }
  objects.push_back(&Box("Floor", {0, -1, 0}, {200, 0.5f, 200}));
  colliders.push_back(objects.back()->GetComponent<Collider>());
  // At 1e7 neighbouring float values lie 1 apart, so this ball tests coordinates that are both
  // huge and coarse.
  objects.push_back(&Ball("FarOff", {1e7f, 0, -1e7f}, 1.0f));
  colliders.push_back(objects.back()->GetComponent<Collider>());

  std::set<std::pair<std::size_t, std::size_t>> touching;
  for (int step = 0; step < 60; ++step) {
    for (int change = 0; change < 25; ++change) {
      // Picks among the first 80 objects, so Floor and FarOff keep their place, size and state
      // throughout.
      GameObject& go = *objects[pick(80)];
      switch (pick(7)) {
        case 0: go.transform().SetPosition({uniform(-12, 12), uniform(-1, 1), uniform(-12, 12)}); break;
        case 1: go.transform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)}); break;
        case 2: go.transform().SetRotation(Quaternion::Euler({0, uniform(0, 360), 0})); break;
        case 3: {
          // Under another object (never one of its own descendants), or back to the root.
          Transform* parent = &objects[pick(80)]->transform();
          // Hanging an object under its own descendant would close a loop in the hierarchy, so
          // such a pick falls back to the root.
          if (parent->IsChildOf(go.transform()) || pick(3) == 0) parent = nullptr;
          go.transform().SetParent(parent, pick(2) == 0);
          break;
        }
        case 4: go.SetActive(!go.activeSelf()); break;
        // Takes the last collider, which is the added sphere on objects that have two, so its
        // shape can drift away from the object's other one.
        case 5: go.GetComponents<Collider>().back()->SetCenter({uniform(-1, 1), 0, uniform(-1, 1)}); break;
        default:
          if (auto* ball = go.GetComponent<SphereCollider>()) ball->SetRadius(uniform(0.1f, 1.5f));
          if (auto* box = go.GetComponent<BoxCollider>()) box->SetSize({uniform(0.2f, 3), 1, uniform(0.2f, 3)});
      }
    }
    // What every pair tested afresh says: the pairs touching now, the new ones in creation order.
    std::vector<detail::ShapeOf> shapes;
    // Taken after this round's changes and before the rays and the step. No object here has a
    // body, so the step itself moves nothing and the shapes stay valid for both comparisons.
    for (Collider* c : colliders) shapes.push_back(detail::ShapeOf::From(*c));
    std::set<std::pair<std::size_t, std::size_t>> now;
    Journal expected;
    for (std::size_t a = 0; a < colliders.size(); ++a) {
      for (std::size_t b = a + 1; b < colliders.size(); ++b) {
        if (!colliders[a]->isActiveAndEnabled() || !colliders[b]->isActiveAndEnabled()) continue;
        if (&colliders[a]->gameObject() == &colliders[b]->gameObject()) continue;
        // Uses the engine's own shape test, so what is checked here is which pairs get tested and
        // remembered. The geometry itself is covered by the tests with worked distances.
        if (!detail::Overlap(shapes[a], shapes[b], nullptr)) continue;
        now.insert({a, b});
        // A pair that was touching after the last step stays in the current set but adds no entry;
        // one that has parted drops out and will be reported again when it returns.
        if (touching.count({a, b}) != 0) continue;
        const bool trigger = colliders[a]->isTrigger() || colliders[b]->isTrigger();
        const std::string kind = trigger ? " trigger " : " collision ";
        expected.push_back(colliders[a]->name() + kind + colliders[b]->name());
        expected.push_back(colliders[b]->name() + kind + colliders[a]->name());
      }
    }
    touching = now;

    // And every collider tested afresh for a few rays: the nearest hit, the first created on ties.
    // Besides rays at random: along an axis (the pretest's flat case), from a face's own plane,
    // from far outside everything, at the far-off ball, and with no usable direction at all.
    for (int r = 0; r < 32; ++r) {
      Vector3 origin{uniform(-15, 15), uniform(-0.5f, 0.5f), uniform(-15, 15)};
      Vector3 dir = Vector3{uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)}.normalized();
      float range = r % 4 == 0 ? Mathf::Infinity : uniform(1, 30);
      const detail::ShapeOf& some = shapes[pick(shapes.size())];
      switch (r % 8) {
        case 1: dir = pick(2) == 0 ? Vector3::right() : Vector3::back(); break;
        case 3:
          // The origin lies in the plane of the shape's +x face and the direction has no x part,
          // so the ray runs along that face.
          origin = {some.center.x + some.extents.x, some.center.y, uniform(-15, 15)};
          dir = pick(2) == 0 ? Vector3::forward() : Vector3{0, 0.1f, 1}.normalized();
          break;
        case 5:
          origin = {uniform(-300, 300), uniform(-2, 2), -400};
          dir = (Vector3{uniform(-12, 12), 0, uniform(-12, 12)} - origin).normalized();
          range = Mathf::Infinity;
          break;
        case 6: {
          const Vector3 far{1e7f, 0, -1e7f};
          origin = far + Vector3{uniform(-50, 50), 0.2f, uniform(-50, 50)};
          dir = (far - origin).normalized();
          break;
        }
        case 7: {
          const float nan = std::numeric_limits<float>::quiet_NaN();
          // Zero, not a number, infinite, and so short that its squared length of 1e-60 underflows
          // to zero in float.
          const Vector3 odd[] = {Vector3::zero(), {nan, 0, 1}, {Mathf::Infinity, 0, 0}, {0, 0, 1e-30f}};
          dir = odd[pick(4)];
          break;
        }
        default: break;
      }
      Collider* nearest = nullptr;
      float best = 0.0f;
      const float aim = dir.normalized().sqrMagnitude();
      // Without a usable direction the loop below does not run, nearest stays null, and the engine
      // is expected to report a miss.
      const bool aimed = aim != 0.0f && std::isfinite(aim);
      for (std::size_t i = 0; aimed && i < colliders.size(); ++i) {
        float distance = 0.0f;
        Vector3 normal;
        if (!colliders[i]->isActiveAndEnabled()) continue;
        if (!detail::RayEnter(shapes[i], origin, dir.normalized(), nearest != nullptr ? best : range, distance, normal)) continue;
        // Strictly nearer, so on a tie the collider created first is kept.
        if (nearest != nullptr && !(distance < best)) continue;
        nearest = colliders[i];
        best = distance;
      }
      RaycastHit hit;
      // Cast before the step, so the query has to take in this round's moves, resizes, new parents
      // and switches by itself.
      const bool found = Physics::Raycast(origin, dir, hit, range);
      ASSERT_EQ(found, nearest != nullptr) << "step " << step << " ray " << r;
      if (found) {
        EXPECT_EQ(hit.collider, nearest) << "step " << step << " ray " << r;
        // Compared exactly, so a search that changes the arithmetic by even one rounding fails
        // here.
        EXPECT_EQ(hit.distance, best);
      }
    }

    journal.clear();
    StepFixed();
    ASSERT_EQ(journal, expected) << "step " << step;
    // Counts pairs that are touching now, old and new, whereas the journal holds the new ones,
    // with two entries each.
    EXPECT_EQ(Physics::contactCount(), static_cast<int>(now.size()));
  }
}

// Removing one of two colliders must not leave the other tied to its old place. After the move no
// step runs before the rays: the one at x = 10 meets the remaining ball of radius 0.5 at 5 - 0.5 =
// 4.5, and the one through the old position finds nothing.
TEST_F(PhysicsTest, AnObjectThatLosesOneOfItsTwoCollidersIsStillFoundWhereItMoved) {
  GameObject& go = Ball("Pair", {0, 0, 0});
  SphereCollider& second = go.AddComponent<SphereCollider>(0.25f);
  StepFixed();
  Object::Destroy(&second);
  StepFixed();
  go.transform().SetPosition({10, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, -5}, Vector3::forward(), hit, 10.0f));
  EXPECT_EQ(hit.gameObject(), &go);
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vector3::forward(), hit, 10.0f));
}

}  // namespace
}  // namespace fieldops

/*
 * Checks the life of pooled copies: made asleep from a template, switched on by Spawn, put back by
 * Despawn and handed out again. Templates carry a probe component that counts engine callbacks, so
 * the tests can tell a reused copy from a new one and see in what order a spawn does its work.
 * Further tests cover full pools, spawning under a parent, templates the pool was never given, and
 * finding pools by name through PoolManager.
 */
#include "kits/pool/spawn_pool.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"

namespace fieldops {
namespace {

// Records the engine calls a pooled copy gets and the pose it has when it is switched on.
class Probe : public Component {
 public:
  int awakes = 0;
  int enables = 0;
  int disables = 0;
  Vector3 positionAtEnable;

 protected:
  void Awake() override { ++awakes; }
  void OnEnable() override {
    ++enables;
    // Taken inside the callback, so it shows whether the pose was set before activation; reading
    // it after Spawn could not tell the two orders apart.
    positionAtEnable = transform().position();
  }
  void OnDisable() override { ++disables; }
};

class SpawnPoolTest : public ::testing::Test {
 protected:
  Engine engine;
  // The engine is declared above, so it exists when these templates are made. MakeTemplate is
  // static and needs nothing from the half-built fixture.
  GameObject& enemy = MakeTemplate("Soldier");
  GameObject& drop = MakeTemplate("Drop");

  static GameObject& MakeTemplate(const char* name) {
    GameObject& t = GameObject::CreateTemplate(name);
    t.AddComponent<Probe>();
    return t;
  }

  SpawnPool& MakePool(const char* name) {
    GameObject& go = GameObject::Create(name);
    SpawnPool& pool = go.AddComponent<SpawnPool>();
    return pool;
  }
};

TEST_F(SpawnPoolTest, PrefilledCopiesWaitAsleepUntilSpawned) {
  SpawnPool& pool = MakePool("EnemiesPool");
  pool.AddPrefab(enemy, 3);
  EXPECT_EQ(pool.Capacity(enemy), 3);
  EXPECT_EQ(pool.AvailableCount(enemy), 3);
  // Copies exist but took no part in the frame yet.
  for (Probe* p : Object::FindObjectsOfType<Probe>(true)) EXPECT_EQ(p->awakes, 0);

  Transform* t = pool.Spawn(enemy, {4, 0, 2}, Quaternion::identity());
  ASSERT_NE(t, nullptr);
  auto* probe = t->gameObject().GetComponent<Probe>();
  EXPECT_TRUE(t->gameObject().activeInHierarchy());
  // Awake waits for the first spawn, so prefilling does not run start-up code for copies nobody
  // has used.
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(probe->enables, 1);
  EXPECT_EQ(probe->positionAtEnable, Vector3(4, 0, 2));
  EXPECT_EQ(t->parent(), &pool.group());
  EXPECT_TRUE(pool.IsSpawned(*t));
  EXPECT_EQ(pool.SpawnedCount(enemy), 1);
}

TEST_F(SpawnPoolTest, DespawnTakesBackOnceAndTheCopyIsReused) {
  SpawnPool& pool = MakePool("EnemiesPool");
  pool.AddPrefab(enemy, 1);
  Transform* first = pool.Spawn(enemy, {1, 0, 0}, Quaternion::identity());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(pool.Despawn(*first));
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_FALSE(pool.IsSpawned(*first));
  // If the second call were accepted, the same copy could be listed as free twice and handed to
  // two callers.
  EXPECT_FALSE(pool.Despawn(*first));  // a second despawn is harmless

  Transform* again = pool.Spawn(enemy, {9, 0, 0}, Quaternion::identity());
  // With a capacity of 1 the pool has no other copy to give.
  EXPECT_EQ(again, first);
  auto* probe = again->gameObject().GetComponent<Probe>();
  // Awake does not run again on reuse while OnEnable does, so state that must be fresh for each
  // spawn has to be reset in OnEnable.
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(probe->enables, 2);
  EXPECT_EQ(probe->disables, 1);
  EXPECT_EQ(probe->positionAtEnable, Vector3(9, 0, 0));
}

TEST_F(SpawnPoolTest, FullPoolRefusesOrRecyclesTheOldest) {
  SpawnPool& pool = MakePool("PickupsPool");
  // The rule for a full pool belongs to the template, not the pool: here soldiers are refused
  // while drops are recycled, side by side.
  pool.AddPrefab(enemy, 2, SpawnPool::WhenFull::Refuse);
  pool.AddPrefab(drop, 2, SpawnPool::WhenFull::RecycleOldest);

  ASSERT_NE(pool.Spawn(enemy, {}, Quaternion::identity()), nullptr);
  ASSERT_NE(pool.Spawn(enemy, {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(pool.Spawn(enemy, {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(pool.SpawnedCount(enemy), 2);

  Transform* a = pool.Spawn(drop, {1, 0, 0}, Quaternion::identity());
  Transform* b = pool.Spawn(drop, {2, 0, 0}, Quaternion::identity());
  Transform* c = pool.Spawn(drop, {3, 0, 0}, Quaternion::identity());
  EXPECT_EQ(c, a) << "the copy handed out longest ago comes back";
  EXPECT_EQ(c->position(), Vector3(3, 0, 0));
  // The recycled copy is switched off before it comes back, so its components see a proper end to
  // their previous use.
  EXPECT_EQ(a->gameObject().GetComponent<Probe>()->disables, 1);
  // Recycling goes on in order of age: b is now the oldest.
  EXPECT_EQ(pool.Spawn(drop, {4, 0, 0}, Quaternion::identity()), b);
  // Four spawns went through two copies; recycling must not make the pool grow.
  EXPECT_EQ(pool.Capacity(drop), 2);
}

TEST_F(SpawnPoolTest, SpawnUnderAParentKeepsTheTemplatesLocalPose) {
  drop.transform().SetLocalPosition({0, 5, 0});
  SpawnPool& pool = MakePool("PickupsPool");
  pool.AddPrefab(drop, 1);
  GameObject& panel = GameObject::Create("Panel");
  panel.transform().SetPosition({10, 0, 0});
  // This overload takes a parent and no pose. The template's local (0, 5, 0) is kept under the
  // panel at (10, 0, 0), giving (10, 5, 0) in the world.
  Transform* t = pool.Spawn(drop, &panel.transform());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->parent(), &panel.transform());
  EXPECT_EQ(t->localPosition(), Vector3(0, 5, 0));
  EXPECT_EQ(t->position(), Vector3(10, 5, 0));
}

TEST_F(SpawnPoolTest, UnlistedTemplatesAndNamesAreHandled) {
  SpawnPool& pool = MakePool("PickupsPool");
  pool.AddPrefab(drop, 1);
  // Lookup by text uses the template's name, and an unknown name gives null.
  EXPECT_NE(pool.Spawn("Drop", {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(pool.Spawn("Nothing", {}, Quaternion::identity()), nullptr);
  // A template never listed still spawns (content should list it), from copies made once.
  Transform* t = pool.Spawn(enemy, {}, Quaternion::identity());
  ASSERT_NE(t, nullptr);
  // The first request makes a whole batch of this size, not a single copy.
  EXPECT_EQ(pool.Capacity(enemy), pool.onDemandPreload);
}

TEST_F(SpawnPoolTest, PoolsAreFoundByNameWhileTheyLive) {
  SpawnPool& enemies = MakePool("EnemiesPool");
  SpawnPool& pickups = MakePool("Drops");
  // The first pool is found by its object's name because it sets no other. Setting poolName
  // replaces that name, so "Drops" no longer finds this one.
  pickups.poolName = "PickupsPool";
  EXPECT_EQ(PoolManager::Get("EnemiesPool"), &enemies);
  EXPECT_EQ(PoolManager::Get("PickupsPool"), &pickups);
  EXPECT_EQ(PoolManager::Get("Drops"), nullptr);
  SpawnPool* found = nullptr;
  EXPECT_FALSE(PoolManager::TryGet("Nope", found));

  pickups.AddPrefab(drop, 1);
  Transform* t = pickups.Spawn(drop, {}, Quaternion::identity());
  EXPECT_EQ(PoolManager::PoolOf(*t), &pickups);

  Object::Destroy(&enemies.gameObject());
  // Destruction is complete after this step, and the reference to the first pool must not be used
  // from here on.
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(PoolManager::Get("EnemiesPool"), nullptr);
}

TEST_F(SpawnPoolTest, DespawningSomethingElseIsRefused) {
  SpawnPool& pool = MakePool("EnemiesPool");
  pool.AddPrefab(enemy, 1);
  GameObject& stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(pool.Despawn(stranger.transform()));
  // A refused object must be left as it was, not switched off on the way to the refusal.
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_FALSE(pool.Owns(stranger.transform()));
}

}  // namespace
}  // namespace fieldops

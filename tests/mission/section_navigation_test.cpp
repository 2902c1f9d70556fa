// A map section's navigation data and its point sampler.

#include <gtest/gtest.h>

#include "mission/mission_scene.h"

namespace fieldops::testing {
namespace {

// Checks how a map section puts its navigation data into the NavMesh store and takes it out again,
// and where its sampler finds random points. The store is static and shared by every test, so the
// constructor and the destructor both empty it. SetNavMeshData adds the section's data, and
// deactivating or destroying the section's object removes that entry alone. The sampler's queries
// then need both a mesh in reach and, where they are centred on the player, a living player.
class SectionNavigationTest : public ::testing::Test {
 protected:
  SectionNavigationTest() {
    NavMesh::RemoveAllData();
    floor.AddQuad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100});
    playerObject.transform().SetPosition({10, 1, -5});
    playerObject.AddComponent<InputControl>();
    player = &playerObject.AddComponent<PlayerCharacter>();
    // The root stays inactive until the sampler is assigned, so the section never becomes active
    // with that reference empty.
    root.SetActive(false);
    section = &root.AddComponent<LevelSection>();
    sampler = &root.AddComponent<RandomPointOnNavMesh>();
    section->randomPointOnNavMesh = sampler;
    root.SetActive(true);
  }
  ~SectionNavigationTest() override { NavMesh::RemoveAllData(); }

  Engine engine;
  NavMeshData floor;
  GameObject& playerObject = GameObject::Create("Player");
  PlayerCharacter* player = nullptr;
  GameObject& root = GameObject::Create("Section");
  LevelSection* section = nullptr;
  RandomPointOnNavMesh* sampler = nullptr;
};

TEST_F(SectionNavigationTest, SectionAddsItsDataWhileInUseAndRemovesItWhenDeactivated) {
  section->SetNavMeshData(&floor);
  EXPECT_EQ(NavMesh::dataCount(), 1);
  EXPECT_TRUE(section->instances[0].valid());
  section->SetNavMeshData(&floor);
  EXPECT_EQ(NavMesh::dataCount(), 1) << "set again, the section is in the mesh once";

  root.SetActive(false);
  EXPECT_EQ(NavMesh::dataCount(), 0);
  root.SetActive(true);
  EXPECT_EQ(NavMesh::dataCount(), 0) << "added anew only by SetNavMeshData";
  section->SetNavMeshData(&floor);
  EXPECT_EQ(NavMesh::dataCount(), 1);

  // Others' data is left alone.
  NavMeshData other;
  other.AddQuad({500, 0, 0}, {500, 0, 10}, {510, 0, 10}, {510, 0, 0});
  const NavMeshDataInstance otherHandle = NavMesh::AddNavMeshData(other);
  // Two entries are in the store here, the section's and the other one. Destroying the section has
  // to bring the count to one and leave the other handle valid.
  Object::Destroy(&root);
  engine.Step(kFrame);
  EXPECT_EQ(NavMesh::dataCount(), 1);
  EXPECT_TRUE(otherHandle.valid());
}

TEST_F(SectionNavigationTest, NoDataAddsNothingAndRemovesNothing) {
  NavMeshData other;
  other.AddQuad({500, 0, 0}, {500, 0, 10}, {510, 0, 10}, {510, 0, 0});
  NavMesh::AddNavMeshData(other);
  // Null adds nothing, so the section holds no entry of its own, and the deactivation below must
  // not take out the foreign one.
  section->SetNavMeshData(nullptr);
  EXPECT_EQ(NavMesh::dataCount(), 1);
  root.SetActive(false);
  EXPECT_EQ(NavMesh::dataCount(), 1);
}

TEST_F(SectionNavigationTest, PointsLieOnTheMeshWithinTheirDistances) {
  section->SetNavMeshData(&floor);
  EXPECT_EQ(sampler->playerCharacter.get(), player);
  sampler->transform().SetPosition({-20, 0, 30});
  const Vector3 playerAt = player->transform().position();
  // The points are random, so each bound is tried on 200 draws rather than one.
  for (int i = 0; i < 200; ++i) {
    Vector3 p;
    ASSERT_TRUE(sampler->RandomPoint(p));
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_LE(Vector3::Distance(p, playerAt), 46.0f);
    ASSERT_TRUE(sampler->RandomCompanionPoint(p));
    EXPECT_LE(Vector3::Distance(p, playerAt), 6.0f);
    ASSERT_TRUE(sampler->RandomPlayerPoint(p));
    // RandomPlayerPoint measures from the sampler's own transform, not from the player. The player
    // stands about 46 units from that anchor, so a point drawn near the player would break this
    // bound.
    EXPECT_LE(Vector3::Distance(p, {-20, 0, 30}), 31.0f);
  }
  // The player's position is read on every query.
  player->transform().SetPosition({60, 1, 60});
  Vector3 p;
  ASSERT_TRUE(sampler->RandomCompanionPoint(p));
  // The move covers about 82 units, so a point drawn around the old position would lie at least 76
  // away and fail.
  EXPECT_LE(Vector3::Distance(p, {60, 1, 60}), 6.0f);
}

TEST_F(SectionNavigationTest, QueriesGiveUpAndReportFailureWithoutAMeshUnderThem) {
  // A recognisable value shows that a failed query leaves its output argument unwritten, so
  // callers have to look at the returned bool.
  const Vector3 untouched{7, 7, 7};
  Vector3 p = untouched;
  EXPECT_FALSE(sampler->RandomPoint(p)) << "no navigation data at all";
  EXPECT_FALSE(sampler->RandomCompanionPoint(p));
  EXPECT_FALSE(sampler->RandomPlayerPoint(p));
  EXPECT_EQ(p, untouched);

  // A mesh far from the player: the enemy query fails, the anchor's may succeed.
  NavMeshData far;
  far.AddQuad({900, 0, -50}, {900, 0, 50}, {1000, 0, 50}, {1000, 0, -50});
  section->SetNavMeshData(&far);
  EXPECT_FALSE(sampler->RandomPoint(p));
  // Only the anchor moves onto the far mesh. The player stays about 890 units away from it, so
  // success here shows that this query does not depend on the player.
  sampler->transform().SetPosition({950, 0, 0});
  EXPECT_TRUE(sampler->RandomPlayerPoint(p));

  // Without a player there is nothing to spawn around.
  Object::Destroy(&playerObject);
  engine.Step(kFrame);
  EXPECT_FALSE(sampler->RandomCompanionPoint(p));
}

}  // namespace
}  // namespace fieldops::testing

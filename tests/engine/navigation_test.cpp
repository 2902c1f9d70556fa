/*
 * Checks the navigation mesh, both as a surface to query and as ground for agents to walk on.
 * Tests build flat quads, add them to the mesh that all code shares, and then either sample points
 * or step the engine and watch an agent's transform. Sampling returns the nearest allowed point
 * within a distance, and the tests also use it to ask whether an agent is still on the mesh.
 * Expected values come from plain geometry, in one case from a brute-force search over every tile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"

namespace fieldops {
namespace {

// Turns an area index into its bit in a mask, so area 3 becomes 8. A 32-bit mask has room for the
// indices 0 to 31.
constexpr std::int32_t Area(int a) { return 1 << a; }

class NavigationTest : public ::testing::Test {
 protected:
  // Mesh data is static and not tied to the engine, so it is cleared on both sides of a test; a
  // floor left over from another one would change the nearest point.
  NavigationTest() { NavMesh::RemoveAllData(); }
  ~NavigationTest() override { NavMesh::RemoveAllData(); }

  static NavMeshData Floor(const char* name, float x0, float z0, float x1, float z1, float y, int area) {
    NavMeshData d(name);
    d.AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, area);
    return d;
  }

  // The tiny distance turns the nearest-point query into a test of whether p lies on the surface.
  // Height counts as well: a point just above the floor is not on the mesh.
  static bool OnMesh(Vector3 p) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 1e-4f, NavMesh::AllAreas);
  }

  LogCapture log;
  Engine engine;
};

TEST_F(NavigationTest, SamplePositionMeasuresInThreeDimensionsAndHonoursTheAreaMask) {
  // A floor of area 0 over x, z in 0..10 at height 0, and a platform of area 3 over x in 20..30
  // at height 3.
  const NavMeshData floor = Floor("Floor", 0, 0, 10, 10, 0, 0);
  const NavMeshData platform = Floor("Platform", 20, 0, 30, 10, 3, 3);
  NavMesh::AddNavMeshData(floor);
  NavMesh::AddNavMeshData(platform);
  struct Case {
    const char* name;
    Vector3 point;
    float maxDistance;
    std::int32_t mask;
    bool found;
    Vector3 position;
    float distance;
    std::int32_t hitMask;
  };
  // The distances follow from right triangles. Off the corner, 0.8 on both axes makes about 1.13,
  // more than the limit of 1. From (13, 4, 5) it is 3 across and 4 down, so 5. Between the two
  // surfaces, the platform is 4.5 across and 1.5 up, about 4.74, and the floor 5.5 across and 1.5
  // down, about 5.70; the floor wins only when the mask leaves the platform out.
  const Case cases[] = {
      {"above the floor", {4, 0.5f, 4}, 1, NavMesh::AllAreas, true, {4, 0, 4}, 0.5f, Area(0)},
      {"exactly at the limit", {4, 1, 4}, 1, NavMesh::AllAreas, true, {4, 0, 4}, 1, Area(0)},
      {"height counts", {4, 1.5f, 4}, 1, NavMesh::AllAreas, false, {}, 0, 0},
      {"below counts too", {4, -0.75f, 4}, 1, NavMesh::AllAreas, true, {4, 0, 4}, 0.75f, Area(0)},
      {"beside an edge", {11, 0, 5}, 1, NavMesh::AllAreas, true, {10, 0, 5}, 1, Area(0)},
      {"off a corner, both axes within the limit", {10.8f, 0, 10.8f}, 1, NavMesh::AllAreas, false, {}, 0, 0},
      {"edge and height together", {13, 4, 5}, 5, NavMesh::AllAreas, true, {10, 0, 5}, 5, Area(0)},
      {"platform by its area", {25, 3.5f, 5}, 1, Area(3), true, {25, 3, 5}, 0.5f, Area(3)},
      {"platform left out of the mask", {25, 3.5f, 5}, 1, Area(0), false, {}, 0, 0},
      {"mask without any area", {4, 0, 4}, 1, 0, false, {}, 0, 0},
      {"nearest of two", {15.5f, 1.5f, 5}, 100, NavMesh::AllAreas, true, {20, 3, 5}, 4.7434165f, Area(3)},
      {"nearest allowed by the mask", {15.5f, 1.5f, 5}, 100, Area(0), true, {10, 0, 5}, 5.7008771f, Area(0)},
      {"negative distance", {4, 0, 4}, -1, NavMesh::AllAreas, false, {}, 0, 0},
      {"not a number", {4, NAN, 4}, 1, NavMesh::AllAreas, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    hit.hit = true;  // must be reset by a miss
    ASSERT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.mask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    // After a miss only the flag is checked; the other fields of the case are placeholders.
    if (!c.found) continue;
    EXPECT_NEAR(Vector3::Distance(hit.position, c.position), 0.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    EXPECT_EQ(hit.mask, c.hitMask);
  }
}

TEST_F(NavigationTest, LargeMeshesAnswerLikeTheirGeometry) {
  // Scattered level tiles at different heights over x, z in -40..40: the nearest point of a
  // query is its clamp onto the nearest tile, which checks the search over many triangles (and
  // its grid) against plain geometry.
  struct Tile {
    float x, z, y;
  };
  std::vector<Tile> tiles;
  NavMeshData data("Scattered");
  for (int x = 0; x < 40; ++x) {
    for (int z = 0; z < 40; ++z) {
      // Keeps one cell in five, 320 tiles of 1600, so there are gaps to search across as well as
      // neighbours at different heights.
      if ((x * 7 + z * 3) % 5 != 0) continue;
      const Tile t{static_cast<float>(x) * 2.0f - 40.0f, static_cast<float>(z) * 2.0f - 40.0f,
                   static_cast<float>((x + 2 * z) % 4) * 0.5f};
      tiles.push_back(t);
      data.AddQuad({t.x, t.y, t.z}, {t.x, t.y, t.z + 2}, {t.x + 2, t.y, t.z + 2}, {t.x + 2, t.y, t.z});
    }
  }
  NavMesh::AddNavMeshData(data);
  // A fixed seed gives the same queries on every run, so a failure can be repeated.
  std::uint32_t seed = 7u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Keeps the upper 24 bits and divides by 2 to the 24th: the result lies in 0 up to but not
    // including 1, and a float holds it exactly.
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 3000; ++i) {
    // Reaches 30 units past the tiles on each side, so many queries start well outside the mesh.
    // Braces evaluate their values from left to right, which keeps the sequence fixed.
    const Vector3 p{next() * 140.0f - 70.0f, next() * 10.0f - 5.0f, next() * 140.0f - 70.0f};
    // Every third query has no limit and must always find something; the others stop at less than
    // 6 units.
    const float maxDistance = i % 3 == 0 ? Mathf::Infinity : next() * 6.0f;
    float distance = Mathf::Infinity;
    for (const Tile& t : tiles) {
      // On a level tile with sides along the axes, clamping x and z gives the nearest point. The
      // smallest distance over all tiles is the answer to expect.
      const Vector3 q{Mathf::Clamp(p.x, t.x, t.x + 2), t.y, Mathf::Clamp(p.z, t.z, t.z + 2)};
      distance = Mathf::Min(distance, Vector3::Distance(p, q));
    }
    NavMeshHit hit;
    const bool found = NavMesh::SamplePosition(p, hit, maxDistance, NavMesh::AllAreas);
    // With an infinite limit the difference is infinite too, so those queries are never skipped
    // here.
    if (std::fabs(distance - maxDistance) < 1e-3f) continue;  // too close to the limit to judge
    ASSERT_EQ(found, distance <= maxDistance) << p.x << " " << p.y << " " << p.z << " within " << maxDistance;
    if (found) {
      ASSERT_NEAR(hit.distance, distance, 1e-3f);
    }
  }
}

TEST_F(NavigationTest, RemovingDataByHandleLeavesTheRest) {
  const NavMeshData a = Floor("A", 0, 0, 10, 10, 0, 0);
  const NavMeshData b = Floor("B", 100, 0, 110, 10, 0, 0);
  const NavMeshData c = Floor("C", 200, 0, 210, 10, 0, 0);
  const NavMeshDataInstance ha = NavMesh::AddNavMeshData(a);
  const NavMeshDataInstance hb = NavMesh::AddNavMeshData(b);
  const NavMeshDataInstance hc = NavMesh::AddNavMeshData(c);
  EXPECT_EQ(NavMesh::dataCount(), 3);
  // Removes the middle one of three, so the other handles must keep working whatever happens to
  // the order of the data. The handle itself is const and does not change; valid() turns false
  // because its data is gone.
  NavMesh::RemoveData(hb);
  EXPECT_FALSE(hb.valid());
  EXPECT_TRUE(ha.valid());
  EXPECT_TRUE(hc.valid());
  EXPECT_TRUE(OnMesh({5, 0, 5}));
  EXPECT_FALSE(OnMesh({105, 0, 5}));
  EXPECT_TRUE(OnMesh({205, 0, 5}));
  // Removing again, or removing an empty handle, changes nothing.
  NavMesh::RemoveData(hb);
  NavMesh::RemoveData(NavMeshDataInstance{});
  EXPECT_EQ(NavMesh::dataCount(), 2);
  // Two floors are left, each a quad of two triangles.
  EXPECT_EQ(NavMesh::triangleCount(), 4);
  // The same data may be added again and gets a new handle; the old one stays removed.
  const NavMeshDataInstance again = NavMesh::AddNavMeshData(b);
  EXPECT_NE(again, hb);
  EXPECT_TRUE(OnMesh({105, 0, 5}));
  EXPECT_FALSE(hb.valid());
}

TEST_F(NavigationTest, AddedDataIsACopy) {
  NavMeshData data = Floor("Section", 0, 0, 10, 10, 0, 0);
  NavMesh::AddNavMeshData(data);
  data.Clear();
  // Still found although the source was emptied after it was added.
  EXPECT_TRUE(OnMesh({5, 0, 5}));
}

TEST_F(NavigationTest, BadTrianglesAreRefusedWithTheirDataName) {
  NavMeshData data("Harbour");
  // One past the last area index. A refused triangle must leave nothing behind, which the count at
  // the end confirms.
  EXPECT_THROW(data.AddTriangle({}, {1, 0, 0}, {0, 0, 1}, 32), std::out_of_range);
  try {
    data.AddTriangle({INFINITY, 0, 0}, {1, 0, 0}, {0, 0, 1});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Harbour"), std::string::npos);
  }
  EXPECT_EQ(data.triangleCount(), 0u);
}

TEST_F(NavigationTest, AgentWalksAroundACornerWithoutLeavingTheMesh) {
  // An L: one arm along x (z in 0..2), one along z (x in 0..2). The straight line between the
  // arms' ends crosses open ground the agent must not enter.
  NavMeshData l("L");
  l.AddQuad({0, 0, 0}, {0, 0, 2}, {10, 0, 2}, {10, 0, 0});
  // Touches the first arm only along x from 0 to 2, while the arm's own edge runs on to 10. The
  // way from one arm to the other therefore leads through part of an edge, not a whole one.
  l.AddQuad({0, 0, 2}, {0, 0, 10}, {2, 0, 10}, {2, 0, 2});
  NavMesh::AddNavMeshData(l);
  GameObject& go = GameObject::Create("Enemy");
  go.transform().SetPosition({9, 0.5f, 1});  // placed a little above: snapped on enable
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(go.transform().position(), (Vector3{9, 0, 1}));
  agent.SetSpeed(4.0f);
  ASSERT_TRUE(agent.SetDestination({1, 1, 9}));
  // The target was given one unit above the floor; the agent keeps the point on the mesh below it.
  EXPECT_EQ(agent.destination(), (Vector3{1, 0, 9}));
  float last = agent.remainingDistance();
  // 200 frames of 0.05 s at speed 4 allow 40 units, and the way round the inner corner at (2, 2)
  // is about 14.1, so the agent has time to arrive. Every frame checks that it stays on the mesh
  // and that the remaining distance does not grow.
  for (int frame = 0; frame < 200; ++frame) {
    engine.Step(0.05);
    const Vector3 p = go.transform().position();
    ASSERT_TRUE(OnMesh(p)) << "frame " << frame << " at " << p.x << ", " << p.z;
    EXPECT_LE(agent.remainingDistance(), last + 1e-4f);
    last = agent.remainingDistance();
  }
  EXPECT_NEAR(agent.remainingDistance(), 0.0f, 1e-4f);
  // Facing the last direction walked: up the z arm.
  EXPECT_GT(go.transform().forward().z, 0.9f);
}

TEST_F(NavigationTest, AgentStepsAtItsSpeedInScaledTime) {
  NavMesh::AddNavMeshData(Floor("Floor", -50, -50, 50, 50, 0, 0));
  GameObject& go = GameObject::Create("Enemy");
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  agent.SetSpeed(2.0f);
  agent.SetDestination({10, 0, 0});
  engine.Step(0.25);
  // 2 units per second for 0.25 s makes 0.5, at full speed from the first frame.
  EXPECT_NEAR(go.transform().position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(agent.velocity().x, 2.0f, 1e-4f);
  Time::SetTimeScale(0.0f);
  engine.Step(0.25);
  EXPECT_NEAR(go.transform().position().x, 0.5f, 1e-5f);
  Time::SetTimeScale(1.0f);
  // Stopping only pauses: the destination is kept, and the agent walks on below without being
  // given a new one.
  agent.SetIsStopped(true);
  engine.Step(0.25);
  EXPECT_NEAR(go.transform().position().x, 0.5f, 1e-5f);
  agent.SetIsStopped(false);
  agent.SetStoppingDistance(8.5f);
  for (int i = 0; i < 3; ++i) engine.Step(0.25);  // to 1, to 1.5, then within 8.5 of x = 10
  EXPECT_NEAR(go.transform().position().x, 1.5f, 1e-5f);
  EXPECT_EQ(agent.velocity(), Vector3::zero());
}

TEST_F(NavigationTest, AgentWithoutMeshStaysWhereItIs) {
  GameObject& go = GameObject::Create("Enemy");
  go.transform().SetPosition({3, 0, 3});
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
  EXPECT_FALSE(agent.hasPath());
  // Every request reports failure by its return value, and the step that follows leaves the
  // transform untouched.
  EXPECT_FALSE(agent.Warp({0, 0, 0}));
  engine.Step(0.5);
  EXPECT_EQ(go.transform().position(), (Vector3{3, 0, 3}));
}

TEST_F(NavigationTest, WarpPlacesOnTheMeshAndForgetsTheDestination) {
  NavMesh::AddNavMeshData(Floor("Floor", 0, 0, 10, 10, 0, 0));
  GameObject& go = GameObject::Create("Enemy");
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  agent.SetDestination({9, 0, 9});
  EXPECT_TRUE(agent.Warp({5, 1.5f, 5}));
  // The point asked for was 1.5 above the floor; the agent lands on the surface.
  EXPECT_EQ(go.transform().position(), (Vector3{5, 0, 5}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.Warp({5, 0, 50}));  // too far from the mesh: nothing changes
  EXPECT_EQ(go.transform().position(), (Vector3{5, 0, 5}));
}

TEST_F(NavigationTest, AReusedAgentStartsWithoutItsOldDestination) {
  NavMesh::AddNavMeshData(Floor("Floor", 0, 0, 10, 10, 0, 0));
  GameObject& go = GameObject::Create("Enemy");
  NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
  agent.SetDestination({9, 0, 9});
  go.SetActive(false);  // back to the pool
  go.transform().SetPosition({2, 0.5f, 2});
  go.SetActive(true);  // handed out at a new place
  // Deactivating dropped the path, and activating snapped the agent to the floor at its new place.
  // The step below shows that it does not set off for the old destination.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(go.transform().position(), (Vector3{2, 0, 2}));
  engine.Step(0.25);
  EXPECT_EQ(go.transform().position(), (Vector3{2, 0, 2}));
}

}  // namespace
}  // namespace fieldops

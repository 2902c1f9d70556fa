#pragma once
// NavMesh: the navigation system, the union of every NavMeshData added and not yet removed.
//
// - AddNavMeshData copies the data in and returns a handle; RemoveData with that handle takes out
//   exactly that copy and leaves the rest. Removing an empty or already removed handle does
//   nothing, so a section that never added data can always remove "its" data.
// - SamplePosition finds the nearest point on any triangle whose area bit is in the mask, with
//   the distance measured in three dimensions (a point 2 units above a floor is 2 units from it),
//   and succeeds when that distance is at most maxDistance. On equal distances the data added
//   first, then the triangle listed first, wins.
// - The data stays until removed, across scene loads and engines (it is the section's job to
//   remove it when the section goes away); RemoveAllData clears everything, for tests and tools.
// Queries do not allocate.

#include <cstdint>
#include <functional>

#include "engine/math/math.h"
#include "engine/navigation/nav_mesh_data.h"

namespace fieldops {

/// A handle to data added to the navigation system. Empty (id 0) by default.
struct NavMeshDataInstance {
  std::uint32_t id = 0;
  /// The data is still in the navigation system.
  bool valid() const;
  friend bool operator==(NavMeshDataInstance, NavMeshDataInstance) = default;
};

/// The result of a query.
struct NavMeshHit {
  Vector3 position;      // the nearest mesh point
  float distance = 0.0f; // from the query point to position
  std::int32_t mask = 0; // the area bit of the triangle found
  bool hit = false;
};

class NavMesh {
 public:
  static constexpr std::int32_t AllAreas = -1;

  static NavMeshDataInstance AddNavMeshData(const NavMeshData& data);
  static void RemoveData(NavMeshDataInstance instance);
  static void RemoveAllData();

  /// See above. A negative or non-numeric maxDistance finds nothing. `hit` is reset either way.
  static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             std::int32_t areaMask);

  /// Number of data sets and triangles in the system.
  static int dataCount();
  static int triangleCount();
  /// Every triangle in the system (its corners; the area as its index 0..31), data added first
  /// first: what a front end draws as the ground.
  static void ForEachTriangle(const std::function<void(const NavMeshTriangle&)>& visit);
};

}  // namespace fieldops

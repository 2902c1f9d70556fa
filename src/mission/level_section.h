#pragma once
// LevelSection: sits on each map section's root. While the section is in use its navigation data
// is in the navigation system; deactivating the section (at the latest when the scene unloads)
// takes exactly that data out again.

#include <array>

#include "engine/objects/component.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/objects/object.h"

namespace fieldops {

class NavMeshData;
class RandomPointOnNavMesh;

class LevelSection : public Component {
 public:
  /// Authored: the section's point sampler.
  Ref<RandomPointOnNavMesh> randomPointOnNavMesh;
  /// Handles of the data this section added; only element 0 is used.
  std::array<NavMeshDataInstance, 2> instances{};

  /// Adds `mapNavMeshData` to the navigation system; nothing when it is null. Data the section
  /// added earlier and still holds is taken out first, so its handle is never lost and the mesh
  /// never holds the section twice.
  void SetNavMeshData(const NavMeshData* mapNavMeshData);

  LevelSection() = default;
  LevelSection(const LevelSection&) = default;

 protected:
  void OnDisable() override;
};

}  // namespace fieldops

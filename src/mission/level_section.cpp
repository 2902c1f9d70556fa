/*
 * Swaps and removes the section's navigation data through one handle.
 */
#include "mission/level_section.h"

#include "engine/navigation/nav_mesh_data.h"

namespace fieldops {

void LevelSection::SetNavMeshData(const NavMeshData* mapNavMeshData) {
  // Null returns before the removal, so data already added stays.
  if (mapNavMeshData == nullptr) return;
  NavMesh::RemoveData(instances[0]);
  instances[0] = NavMesh::AddNavMeshData(*mapNavMeshData);
}

void LevelSection::OnDisable() {
  NavMesh::RemoveData(instances[0]);
  instances[0] = NavMeshDataInstance{};
}

}  // namespace fieldops

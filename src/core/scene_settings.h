#pragma once
// SceneSettings: one map section's authored navigation data and sky, applied by the mission
// when a mission in that section starts. Never saved.

#include "engine/appearance/material.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/objects/object.h"

namespace fieldops {

struct SceneSettings {
  /// Added to the navigation system when a mission in the section starts.
  Ref<NavMeshData> navMeshData;
  /// The sky material used during that mission.
  Ref<Material> skyBox;
};

}  // namespace fieldops

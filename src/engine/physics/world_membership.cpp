/*
 * Takes each new member's creation number from the one shared physics world.
 */
#include "engine/physics/world_membership.h"

#include "engine/internal/physics_world.h"

namespace fieldops::detail {

CreationIndex::CreationIndex() : value(PhysicsWorld::Get().NextCreationIndex()) {}

}  // namespace fieldops::detail

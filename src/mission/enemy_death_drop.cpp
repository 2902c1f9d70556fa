/*
 * Draws twice, first whether anything drops and then which template, and spawns the result from
 * the pool.
 */
#include "mission/enemy_death_drop.h"

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "engine/objects/game_object.h"
#include "engine/math/random.h"
#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"

namespace fieldops {

Transform* EnemyDeathDrop::Roll(const Transform& character) {
  // The upper bound is exclusive, so the draw is 0 or 1 and 1 means no drop.
  if (Random::Range(0, 2) == 1) return nullptr;
  const GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  // An empty template list has nothing to draw from; the content must list at least one.
  if (profile == nullptr || profile->Pickups.empty()) return nullptr;
  // With 4 entries the index runs from 0 to 3. A drawn entry that is empty yields no drop; there
  // is no second draw.
  const int pick = Random::Range(0, static_cast<int>(profile->Pickups.size()));
  const GameObject* drop = profile->Pickups[static_cast<std::size_t>(pick)].get();
  SpawnPool* pool = PoolManager::Get("PickupsPool");
  if (drop == nullptr || pool == nullptr) return nullptr;
  return pool->Spawn(*drop, character.position() + Vector3::up(), character.rotation(),
                     &pool->group());
}

}  // namespace fieldops

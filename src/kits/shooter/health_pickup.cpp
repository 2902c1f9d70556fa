#include "kits/shooter/health_pickup.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/player_character.h"

namespace fieldops {

bool HealthPickup::PickUpItem(GameObject& user) {
  PlayerCharacter* player = user.GetComponentInParent<PlayerCharacter>(true);
  if (player == nullptr) player = user.GetComponentInChildren<PlayerCharacter>(true);
  if (player == nullptr || player->dead || player->hitPoints >= player->maximumHitPoints) return false;
  player->HealPlayer(healthToAdd);
  ++timesUsed;
  // Back to the pool that handed it out, if one did; otherwise it just goes away.
  if (SpawnPool* pool = PoolManager::PoolOf(transform())) {
    pool->Despawn(transform());
    return true;
  }
  gameObject().SetActive(false);
  return true;
}

}  // namespace fieldops

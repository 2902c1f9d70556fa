/*
 * Hands a gun lying on the ground to whoever carries the weapon switcher, then takes the item out
 * of play.
 */
#include "kits/shooter/dropped_gun.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/shooter/dropped_gun_pool.h"
#include "kits/shooter/player_weapons.h"

namespace fieldops {

bool DroppedGun::PickUpItem(GameObject& player) {
  PlayerWeapons* weapons = player.GetComponentInChildren<PlayerWeapons>(true);
  if (weapons == nullptr) weapons = player.GetComponentInParent<PlayerWeapons>(true);
  if (weapons == nullptr) return false;
  weapons->GiveWeapon(weaponNumber);
  RemoveItem();
  return true;
}

void DroppedGun::RemoveItem() {
  // Only an item the pool currently counts as spawned goes back to it; a gun placed by hand is
  // just switched off.
  if (DroppedGunPool* pool = DroppedGunPool::Find(); pool != nullptr && pool->IsSpawned(transform())) {
    pool->Despawn(transform());
    return;
  }
  gameObject().SetActive(false);
}

}  // namespace fieldops

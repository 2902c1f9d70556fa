#include "mission/enemy_pickup.h"

#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"

namespace fieldops {

void EnemyPickup::OnEnable() {
  CancelInvoke(kDisableCall);
  Invoke(kDisableCall, [this] { DisableObject(); }, timeToDisable);
}

void EnemyPickup::OnDisable() {
  // Taken back by any path (collected, timed out, recycled by the pool, scene unload): no timer
  // of this use may outlive it, and the particles must not stay behind in the scene.
  CancelInvoke(kDisableCall);
  Reassemble();
}

void EnemyPickup::DisableObject() { PickupObject(); }

void EnemyPickup::PickupObject() {
  CancelInvoke(kDisableCall);
  Reassemble();
  if (SpawnPool* pool = PoolManager::Get("PickupsPool"); pool != nullptr && pool->IsSpawned(transform())) {
    pool->Despawn(transform());
  }
}

void EnemyPickup::Reassemble() {
  GameObject* body = pickup.get();
  GameObject* burst = particles.get();
  // Local origins: for a drop whose visible part is its root this is the world origin; for a
  // visible part below the root it keeps the part where the drop is placed at its next use.
  if (body != nullptr) {
    if (burst != nullptr && burst != body) burst->transform().SetParent(&body->transform(), false);
    body->transform().SetLocalPosition(Vector3::zero());
    body->transform().SetLocalRotation(Quaternion::identity());
  }
  if (burst != nullptr) {
    burst->transform().SetLocalPosition(Vector3::zero());
    burst->transform().SetLocalRotation(Quaternion::identity());
  }
}

}  // namespace fieldops

/*
 * Supplies dropped guns from copies filled ahead of time. Find() returns the remembered pool or
 * searches the scene for one, and Get() creates and fills a pool when both fail. Prefilling walks
 * the characters' damage records, and SpawnGun() later hands out a copy and brings its spin in
 * line with the template.
 */
#include "kits/shooter/dropped_gun_pool.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/item_spin.h"

namespace fieldops {

namespace {
Ref<DroppedGunPool>& CurrentPool() {
  static Ref<DroppedGunPool> pool;
  return pool;
}
}  // namespace

DroppedGunPool::DroppedGunPool() {
  poolName = "DroppedGunsPool";
  onDemandWhenFull = WhenFull::RecycleOldest;
}

DroppedGunPool* DroppedGunPool::Find() {
  if (DroppedGunPool* p = CurrentPool().get()) return p;
  if (DroppedGunPool* p = Object::FindObjectOfType<DroppedGunPool>(true)) {
    CurrentPool() = p;
    return p;
  }
  return nullptr;
}

DroppedGunPool& DroppedGunPool::Get() {
  if (DroppedGunPool* p = Find()) return *p;
  GameObject& go = GameObject::Create("DroppedGuns");
  DroppedGunPool& pool = go.AddComponent<DroppedGunPool>();
  // Fills the new pool right away, so the caller can spawn from it before Start runs. The later
  // fill from Start skips the guns that already have copies.
  pool.PrefillFromScene();
  return pool;
}

void DroppedGunPool::Awake() {
  onDemandPreload = Mathf::Max(gunsPerTemplate, 1);
  SpawnPool::Awake();
  // The first pool to wake stays the current one; a second pool does not replace it.
  if (!CurrentPool()) CurrentPool() = this;
}

void DroppedGunPool::OnDestroy() {
  if (CurrentPool().get() == this) CurrentPool() = nullptr;
  SpawnPool::OnDestroy();
}

void DroppedGunPool::Start() { PrefillFromScene(); }

void DroppedGunPool::PrefillFromScene() {
  for (CharacterDamage* record : Object::FindObjectsOfType<CharacterDamage>(true)) {
    GameObject* gun = record->gunItem.get();
    // Several characters may name the same gun, and the fill can run more than once, so a template
    // that already has copies is passed over.
    if (gun == nullptr || Capacity(*gun) > 0) continue;
    AddPrefab(*gun, gunsPerTemplate, WhenFull::RecycleOldest);
  }
}

Transform* DroppedGunPool::SpawnGun(const GameObject& gunTemplate, Vector3 position,
                                    Quaternion rotation) {
  Transform* t = Spawn(gunTemplate, position, rotation);
  if (t == nullptr) return nullptr;
  const ItemSpin* from = gunTemplate.GetComponent<ItemSpin>();
  ItemSpin* to = t->gameObject().GetComponent<ItemSpin>();
  if (from != nullptr && to != nullptr) to->CopySettingsFrom(*from);
  return t;
}

}  // namespace fieldops

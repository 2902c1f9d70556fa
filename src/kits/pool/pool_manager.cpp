/*
 * Holds a shared list of weakly tracked pools and answers lookups by walking it in order.
 * SpawnPool calls Register when it wakes and Unregister when it is destroyed; both also purge
 * entries that have gone empty. Lookups do not purge, so they test each reference before using it.
 */
#include "kits/pool/pool_manager.h"

#include "kits/pool/spawn_pool.h"

namespace fieldops {

std::vector<Ref<SpawnPool>>& PoolManager::Registry() {
  static std::vector<Ref<SpawnPool>> registry;
  return registry;
}

void PoolManager::Register(SpawnPool& pool) {
  auto& r = Registry();
  // Drop entries whose pool is gone (a scene unload destroys pools without telling the others).
  std::erase_if(r, [](const Ref<SpawnPool>& p) { return !p; });
  r.emplace_back(&pool);
}

void PoolManager::Unregister(SpawnPool& pool) {
  std::erase_if(Registry(), [&pool](const Ref<SpawnPool>& p) { return !p || p.get() == &pool; });
}

// The name is asked of the pool at each lookup, so a renamed pool is found under its new name at
// once.
SpawnPool* PoolManager::Get(std::string_view poolName) {
  for (const Ref<SpawnPool>& p : Registry()) {
    SpawnPool* pool = p.get();
    if (pool != nullptr && pool->lookupName() == poolName) return pool;
  }
  return nullptr;
}

bool PoolManager::TryGet(std::string_view poolName, SpawnPool*& pool) {
  pool = Get(poolName);
  return pool != nullptr;
}

// Asks the pools one by one, and each scans its copies, so the cost grows with the number of
// copies.
SpawnPool* PoolManager::PoolOf(const Transform& instance) {
  for (const Ref<SpawnPool>& p : Registry()) {
    SpawnPool* pool = p.get();
    if (pool != nullptr && pool->IsSpawned(instance)) return pool;
  }
  return nullptr;
}

std::vector<SpawnPool*> PoolManager::Pools() {
  std::vector<SpawnPool*> out;
  for (const Ref<SpawnPool>& p : Registry()) {
    if (SpawnPool* pool = p.get()) out.push_back(pool);
  }
  return out;
}

}  // namespace fieldops

/*
 * Hands out pre-made copies of templates and takes them back, so play can reuse objects instead of
 * creating them. Spawn finds or fills the template's entry, Take picks a copy, the copy is
 * parented and posed, and Activate marks it as out and switches it on; Despawn reverses this. In
 * each entry, instances and spawnedAt run in parallel: the same index means the same copy, and a
 * spawnedAt of 0 means it is resting. Both must change together.
 */
#include "kits/pool/spawn_pool.h"

#include <string>

#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"

namespace fieldops {

SpawnPool::SpawnPool(const SpawnPool& other)
    : Component(other),
      poolName(other.poolName),
      onDemandPreload(other.onDemandPreload),
      onDemandWhenFull(other.onDemandWhenFull) {
  // Instances, order numbers, holder and awake flag are left at their defaults; sharing instances
  // would let two pools hand out the same copy.
  prefabPools.reserve(other.prefabPools.size());
  for (const PrefabPool& p : other.prefabPools) {
    PrefabPool copy;
    copy.prefab = p.prefab;
    copy.preloadAmount = p.preloadAmount;
    copy.whenFull = p.whenFull;
    prefabPools.push_back(std::move(copy));
  }
}

const std::string& SpawnPool::lookupName() const {
  return poolName.empty() ? gameObject().name() : poolName;
}

void SpawnPool::Awake() {
  awake_ = true;
  for (PrefabPool& p : prefabPools) Fill(p);
  // Registered last, so a pool found through PoolManager already has its listed copies.
  PoolManager::Register(*this);
}

void SpawnPool::OnDestroy() { PoolManager::Unregister(*this); }

void SpawnPool::AddPrefab(GameObject& prefab, int preloadAmount, WhenFull whenFull) {
  if (PrefabPool* existing = FindPool(prefab)) {
    // Amounts add up: 3 copies and then 2 more make 5, of which Fill creates the missing 2. The
    // entry keeps its first whenFull; the one passed here is not used. Before Awake only the sum
    // is stored.
    existing->preloadAmount += Mathf::Max(preloadAmount, 1);
    if (awake_) Fill(*existing);
    return;
  }
  PrefabPool p;
  p.prefab = &prefab;
  p.preloadAmount = Mathf::Max(preloadAmount, 1);
  p.whenFull = whenFull;
  prefabPools.push_back(std::move(p));
  if (awake_) Fill(prefabPools.back());
}

Transform& SpawnPool::Holder() {
  if (Transform* h = holder_.get()) return *h;
  GameObject& holder = GameObject::Create("Despawned", &transform());
  // Must be inactive before a copy is put under it, or that copy would wake while being made.
  holder.SetActive(false);
  holder_ = &holder.transform();
  return holder.transform();
}

GameObject& SpawnPool::MakeCopy(const GameObject& prefab) {
  // Under the inactive holder the copy is not active in the hierarchy: no Awake until first use.
  GameObject& copy = Object::Instantiate(prefab, &Holder());
  // The copy's own flag is cleared too, because Fill moves it for a moment under the group, which
  // may be active.
  copy.SetActive(false);
  return copy;
}

// Tops the entry up to preloadAmount and leaves existing copies alone, so calling it again on a
// full entry creates nothing.
void SpawnPool::Fill(PrefabPool& pool) {
  if (!pool.prefab) {
    Debug::LogError("SpawnPool " + lookupName() + ": a prefab pool has no template");
    pool.filled = true;
    return;
  }
  pool.preloadAmount = Mathf::Max(pool.preloadAmount, 1);
  const auto want = static_cast<std::size_t>(pool.preloadAmount);
  pool.instances.reserve(want);
  pool.spawnedAt.reserve(want);
  const std::size_t before = pool.instances.size();
  while (pool.instances.size() < want) {
    pool.instances.emplace_back(&MakeCopy(*pool.prefab));
    pool.spawnedAt.push_back(0);
  }
  // Give the group room for every copy at once, so handing them all out later allocates nothing:
  // the copies are inactive, so the visit sends no engine calls.
  for (std::size_t i = before; i < pool.instances.size(); ++i) {
    pool.instances[i]->transform().SetParent(&group(), false);
  }
  // A separate loop, because the group must hold all the new copies at the same time for its room
  // to cover them all.
  for (std::size_t i = before; i < pool.instances.size(); ++i) {
    pool.instances[i]->transform().SetParent(&Holder(), false);
  }
  pool.filled = true;
}

SpawnPool::PrefabPool* SpawnPool::FindPool(const GameObject& prefab) {
  for (PrefabPool& p : prefabPools) {
    if (p.prefab.get() == &prefab) return &p;
  }
  return nullptr;
}

const SpawnPool::PrefabPool* SpawnPool::FindPool(const GameObject& prefab) const {
  for (const PrefabPool& p : prefabPools) {
    if (p.prefab.get() == &prefab) return &p;
  }
  return nullptr;
}

SpawnPool::PrefabPool& SpawnPool::PoolFor(const GameObject& prefab) {
  if (PrefabPool* p = FindPool(prefab)) {
    // Reached when a copy is asked for before the pool has woken; the later Fill in Awake then
    // finds nothing missing.
    if (!p->filled) Fill(*p);
    return *p;
  }
  Debug::LogWarning("SpawnPool " + lookupName() + ": template " + prefab.name() +
                    " was not listed; made " + std::to_string(Mathf::Max(onDemandPreload, 1)) +
                    " copies during play");
  // The template is const to callers; the pool only copies it and compares its address.
  AddPrefab(const_cast<GameObject&>(prefab), onDemandPreload, onDemandWhenFull);
  // Looked up afresh, since adding an entry can move the others in memory. On a pool that is not
  // yet awake AddPrefab does not fill, so that is done here.
  PrefabPool& p = *FindPool(prefab);
  if (!p.filled) Fill(p);
  return p;
}

// Picks a copy without marking it as out; Activate does that once the copy is placed. The first
// resting copy in creation order wins, and whenFull matters only when none is resting.
GameObject* SpawnPool::Take(PrefabPool& pool) {
  for (std::size_t i = 0; i < pool.instances.size(); ++i) {
    if (pool.spawnedAt[i] != 0) continue;
    if (!pool.instances[i]) {
      // Someone destroyed a resting copy; keep the pool at its size rather than shrink it.
      Debug::LogWarning("SpawnPool " + lookupName() + ": a copy of " + pool.prefab->name() +
                        " was destroyed; made a new one");
      pool.instances[i] = &MakeCopy(*pool.prefab);
    }
    return pool.instances[i].get();
  }
  if (pool.whenFull == WhenFull::Refuse) return nullptr;
  // Recycle the copy handed out longest ago.
  std::size_t oldest = pool.instances.size();
  // Order numbers only grow, so the smallest belongs to the longest-running spawn: with 7, 4 and 9
  // the copy at index 1 is recycled.
  for (std::size_t i = 0; i < pool.instances.size(); ++i) {
    if (oldest == pool.instances.size() || pool.spawnedAt[i] < pool.spawnedAt[oldest]) oldest = i;
  }
  if (oldest == pool.instances.size()) return nullptr;
  if (GameObject* go = pool.instances[oldest].get()) {
    // Goes through the normal return, so the copy is deactivated and its next activation counts as
    // a fresh use.
    Despawn(go->transform());
    return go;
  }
  // The oldest copy was destroyed while handed out, so its slot is freed and given a new copy.
  pool.spawnedAt[oldest] = 0;
  pool.instances[oldest] = &MakeCopy(*pool.prefab);
  return pool.instances[oldest].get();
}

Transform* SpawnPool::Activate(PrefabPool& pool, GameObject& instance) {
  for (std::size_t i = 0; i < pool.instances.size(); ++i) {
    if (pool.instances[i].get() == &instance) {
      // Numbered before activation, so code that runs on activation already sees the copy as
      // spawned. The first number is 1, as 0 means resting.
      pool.spawnedAt[i] = ++spawnCounter_;
      break;
    }
  }
  instance.SetActive(true);
  return &instance.transform();
}

Transform* SpawnPool::Spawn(const GameObject& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent) {
  PrefabPool& pool = PoolFor(prefab);
  GameObject* instance = Take(pool);
  if (instance == nullptr) return nullptr;
  Transform& t = instance->transform();
  // Parent and pose before activation: OnEnable already sees where the copy stands.
  t.SetParent(parent != nullptr ? parent : &group(), false);
  // Comes after parenting, so the world pose is worked out under the parent the copy will keep.
  t.SetPositionAndRotation(position, rotation);
  // The last user may have changed the scale, so the template's is put back.
  t.SetLocalScale(prefab.transform().localScale());
  return Activate(pool, *instance);
}

Transform* SpawnPool::Spawn(const GameObject& prefab, Transform* parent) {
  PrefabPool& pool = PoolFor(prefab);
  GameObject* instance = Take(pool);
  if (instance == nullptr) return nullptr;
  Transform& t = instance->transform();
  t.SetParent(parent != nullptr ? parent : &group(), false);
  t.SetLocalPosition(prefab.transform().localPosition());
  t.SetLocalRotation(prefab.transform().localRotation());
  t.SetLocalScale(prefab.transform().localScale());
  return Activate(pool, *instance);
}

Transform* SpawnPool::Spawn(std::string_view prefabName, Vector3 position, Quaternion rotation,
                            Transform* parent) {
  for (PrefabPool& p : prefabPools) {
    if (p.prefab && p.prefab->name() == prefabName) {
      return Spawn(*p.prefab, position, rotation, parent);
    }
  }
  Debug::LogError("SpawnPool " + lookupName() + ": no template named " + std::string(prefabName));
  return nullptr;
}

// Searches every copy of every template, so its cost grows with the pool's size. The outputs are
// written only when it returns true.
bool SpawnPool::Locate(const GameObject& instance, const PrefabPool** pool,
                       std::size_t* index) const {
  for (const PrefabPool& p : prefabPools) {
    for (std::size_t i = 0; i < p.instances.size(); ++i) {
      if (p.instances[i].get() == &instance) {
        *pool = &p;
        *index = i;
        return true;
      }
    }
  }
  return false;
}

bool SpawnPool::Despawn(Transform& instance) {
  const PrefabPool* found = nullptr;
  std::size_t index = 0;
  if (!Locate(instance.gameObject(), &found, &index)) return false;
  auto& pool = const_cast<PrefabPool&>(*found);
  if (pool.spawnedAt[index] == 0) return false;
  // Cleared before deactivation, so a nested Despawn of the same copy stops at the check above.
  pool.spawnedAt[index] = 0;
  GameObject& go = instance.gameObject();
  go.SetActive(false);
  instance.SetParent(&Holder(), false);
  return true;
}

bool SpawnPool::IsSpawned(const Transform& instance) const {
  const PrefabPool* found = nullptr;
  std::size_t index = 0;
  // The index is read only after Locate succeeds; a foreign object gives false.
  return Locate(instance.gameObject(), &found, &index) && found->spawnedAt[index] != 0;
}

bool SpawnPool::Owns(const Transform& instance) const {
  const PrefabPool* found = nullptr;
  std::size_t index = 0;
  return Locate(instance.gameObject(), &found, &index);
}

int SpawnPool::SpawnedCount(const GameObject& prefab) const {
  const PrefabPool* p = FindPool(prefab);
  if (p == nullptr) return 0;
  int n = 0;
  for (std::uint64_t s : p->spawnedAt) n += s != 0 ? 1 : 0;
  return n;
}

int SpawnPool::Capacity(const GameObject& prefab) const {
  const PrefabPool* p = FindPool(prefab);
  return p == nullptr ? 0 : static_cast<int>(p->instances.size());
}

int SpawnPool::AvailableCount(const GameObject& prefab) const {
  // An unknown template counts 0 for both, so the result is 0.
  return Capacity(prefab) - SpawnedCount(prefab);
}

int SpawnPool::TotalSpawned() const {
  int n = 0;
  for (const PrefabPool& p : prefabPools) {
    for (std::uint64_t s : p.spawnedAt) n += s != 0 ? 1 : 0;
  }
  return n;
}

void SpawnPool::DespawnAll() {
  // Walks by index because deactivating a copy can run component code, and a template added there
  // could move the entries.
  for (std::size_t k = 0; k < prefabPools.size(); ++k) {
    for (std::size_t i = 0; i < prefabPools[k].instances.size(); ++i) {
      if (prefabPools[k].spawnedAt[i] == 0) continue;
      if (GameObject* go = prefabPools[k].instances[i].get()) {
        Despawn(go->transform());
      } else {
        // The copy was destroyed while out; there is nothing to file back, so only its slot is
        // released.
        prefabPools[k].spawnedAt[i] = 0;
      }
    }
  }
}

}  // namespace fieldops

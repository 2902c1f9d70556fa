#pragma once
// SpawnPool: a named set of pre-made copies of templates, handed out and taken back during play so
// that a mission never creates or destroys objects in its frame.
//
// Life of a pooled copy:
// - made when the pool fills (its Awake, or AddPrefab on a pool that is already awake), under the
//   pool's inactive "Despawned" holder, so the copy gets no Awake until it is first handed out;
// - Spawn places it (pose first, then parent), then activates it: Awake on first use, OnEnable on
//   every use, with the pose already in place;
// - Despawn deactivates it (OnDisable, routines stop) and files it back under the holder.
// A copy keeps its component values from one use to the next: components reset what they need in
// OnEnable.
//
// A full prefab pool either refuses (Spawn returns null) or recycles its oldest spawned copy,
// chosen per template. Refusing is the default because a recycled character would vanish in the
// middle of a fight while the game still counts it; pools of short-lived things (drops, notices,
// effects) choose recycling. Content sizes "EnemiesPool" for the largest wave plus companions.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/objects/component.h"
#include "engine/math/math.h"
#include "engine/objects/object.h"

namespace fieldops {

class SpawnPool : public Component {
 public:
  enum class WhenFull : std::uint8_t { Refuse, RecycleOldest };

  /// One template and the copies made of it.
  struct PrefabPool {
    Ref<GameObject> prefab;
    int preloadAmount = 1;
    WhenFull whenFull = WhenFull::Refuse;
    // Filled by the pool: the copies in creation order, and for each the order number of its
    // current spawn (0 while it rests in the pool).
    std::vector<Ref<GameObject>> instances;
    std::vector<std::uint64_t> spawnedAt;
    bool filled = false;
  };

  SpawnPool() = default;
  /// Copies the authored set-up only; the copy makes its own instances.
  SpawnPool(const SpawnPool& other);

  /// The name the game looks the pool up by ("EnemiesPool"); the object's name when empty.
  std::string poolName;
  /// Authored templates. Prefer AddPrefab, which also fills a pool that is already awake.
  std::vector<PrefabPool> prefabPools;
  /// Size and policy given to a template that was never added but is asked for anyway.
  int onDemandPreload = 1;
  WhenFull onDemandWhenFull = WhenFull::Refuse;

  /// The name it is found by: poolName, or the object's name when poolName is empty.
  const std::string& lookupName() const;
  /// The pool's own transform: the default parent of spawned copies.
  Transform& group() const { return transform(); }

  /// Adds a template with `preloadAmount` copies (at least 1). On an awake pool the copies are
  /// made at once. Adding the same template twice adds copies to its existing entry.
  void AddPrefab(GameObject& prefab, int preloadAmount, WhenFull whenFull = WhenFull::Refuse);

  /// Hands out a copy of `prefab` at a world pose under `parent` (the pool's transform when null).
  /// Returns the copy's transform, active and placed, or null when the template's pool is full and
  /// refuses. A template the pool does not know gets `onDemandPreload` copies first (a warning in
  /// the debug log: content should list it).
  Transform* Spawn(const GameObject& prefab, Vector3 position, Quaternion rotation,
                   Transform* parent = nullptr);
  /// Hands out a copy under `parent` with the template's own local pose (for widgets).
  Transform* Spawn(const GameObject& prefab, Transform* parent = nullptr);
  /// The same, the template found by exact name among the pool's templates (first match). An
  /// unknown name writes an error and returns null.
  Transform* Spawn(std::string_view prefabName, Vector3 position, Quaternion rotation,
                   Transform* parent = nullptr);
  template <class T>
    requires std::is_base_of_v<Component, T>
  T* Spawn(const T& prefabComponent, Vector3 position, Quaternion rotation,
           Transform* parent = nullptr);

  /// Takes a spawned copy back. False (and nothing happens) when `instance` is not a copy of this
  /// pool or is not spawned, so a second despawn of the same copy is harmless.
  bool Despawn(Transform& instance);
  /// Whether `instance` is a copy of this pool that is currently handed out.
  bool IsSpawned(const Transform& instance) const;
  /// Whether `instance` is one of this pool's copies at all.
  bool Owns(const Transform& instance) const;

  int SpawnedCount(const GameObject& prefab) const;
  int AvailableCount(const GameObject& prefab) const;
  int Capacity(const GameObject& prefab) const;
  /// Copies handed out, of every template.
  int TotalSpawned() const;
  /// Takes back every spawned copy, in creation order.
  void DespawnAll();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  PrefabPool* FindPool(const GameObject& prefab);
  const PrefabPool* FindPool(const GameObject& prefab) const;
  PrefabPool& PoolFor(const GameObject& prefab);
  void Fill(PrefabPool& pool);
  GameObject& MakeCopy(const GameObject& prefab);
  Transform& Holder();
  GameObject* Take(PrefabPool& pool);
  Transform* Activate(PrefabPool& pool, GameObject& instance);
  bool Locate(const GameObject& instance, const PrefabPool** pool, std::size_t* index) const;

  Ref<Transform> holder_;
  std::uint64_t spawnCounter_ = 0;
  bool awake_ = false;
};

template <class T>
  requires std::is_base_of_v<Component, T>
T* SpawnPool::Spawn(const T& prefabComponent, Vector3 position, Quaternion rotation,
                    Transform* parent) {
  Transform* t = Spawn(prefabComponent.gameObject(), position, rotation, parent);
  return t == nullptr ? nullptr : t->gameObject().GetComponent<T>();
}

}  // namespace fieldops

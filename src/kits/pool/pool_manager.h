#pragma once
// PoolManager: finds the scene's pools by name. A pool joins when it wakes and leaves when it is
// destroyed, so a scene load brings its own pools and leaves none behind.

#include <string_view>
#include <vector>

#include "engine/objects/object.h"

namespace fieldops {

class SpawnPool;
class Transform;

class PoolManager {
 public:
  /// The first live pool with that name, in the order the pools woke; null when there is none.
  static SpawnPool* Get(std::string_view poolName);
  /// Like Get, for callers that test first: `if (PoolManager::TryGet("PickupsPool", pool))`.
  static bool TryGet(std::string_view poolName, SpawnPool*& pool);
  static bool ContainsKey(std::string_view poolName) { return Get(poolName) != nullptr; }
  /// The pool that has `instance` handed out, or null (no allocation: for per-frame callers).
  static SpawnPool* PoolOf(const Transform& instance);
  /// Live pools in waking order.
  static std::vector<SpawnPool*> Pools();

 private:
  friend class SpawnPool;
  static void Register(SpawnPool& pool);
  static void Unregister(SpawnPool& pool);
  static std::vector<Ref<SpawnPool>>& Registry();
};

}  // namespace fieldops

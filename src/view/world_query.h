#pragma once
// The mission's world as a player sees it, read in one place: the soldiers the shooter kit has in
// play, the drops lying around (coins, first aid, ammunition, dropped guns), the points on a
// soldier a player aims at, and whether a soldier is in sight from the eye. The screen model is
// built from these, and the terminal's targeting reads them too, so both see the same field.
//
// None of these allocate once their caches have grown (the aim points' cache holds a character's
// hit zones, found once per character).

#include <cstdint>
#include <string_view>

#include "engine/objects/game_object.h"
#include "engine/math/math.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "view/aim_part.h"

namespace fieldops {

/// What a drop gives when walked over.
enum class DropKind : std::uint8_t { Coins, Health, Ammo, Gun, Drop };

/// "coins", "health", "ammo", "gun" or "drop".
std::string_view DropKindName(DropKind kind);

/// The pools the mission hands its soldiers and drops out of.
inline constexpr std::string_view kSoldierPool = "EnemiesPool";
inline constexpr std::string_view kPickupPool = "PickupsPool";
inline constexpr std::string_view kDroppedGunPool = "DroppedGunsPool";

/// Calls `visit(object, spawnOrder)` for every copy pool `poolName` has handed out and that is
/// in play, in the pool's order.
template <class Visit>
void ForEachSpawned(std::string_view poolName, Visit&& visit) {
  SpawnPool* pool = PoolManager::Get(poolName);
  if (pool == nullptr) return;
  for (const SpawnPool::PrefabPool& prefab : pool->prefabPools) {
    for (std::size_t i = 0; i < prefab.instances.size(); ++i) {
      if (i >= prefab.spawnedAt.size() || prefab.spawnedAt[i] == 0) continue;
      GameObject* go = prefab.instances[i].get();
      if (go != nullptr && go->activeInHierarchy()) visit(*go, prefab.spawnedAt[i]);
    }
  }
}

/// Calls `visit(character)` for every soldier whose object is in play (the dead too, until their
/// bodies go), enemies and companions, in the kit's creation order.
template <class Visit>
void ForEachSoldier(Visit&& visit) {
  for (const Ref<CharacterAI>& entry : CharacterAI::All()) {
    CharacterAI* ai = entry.get();
    if (ai != nullptr && ai->gameObject().activeInHierarchy()) visit(*ai);
  }
}

/// What a pooled drop object gives, and for a gun its weapon slot (0 otherwise).
DropKind DropKindOf(const GameObject& drop, int& weaponSlot);

/// Calls `visit(object, kind, weaponSlot, spawnOrder)` for every drop lying around: the pickups
/// first, then the dropped guns.
template <class Visit>
void ForEachDrop(Visit&& visit) {
  const auto each = [&visit](GameObject& go, std::uint64_t spawn) {
    int slot = 0;
    const DropKind kind = DropKindOf(go, slot);
    visit(go, kind, slot, spawn);
  };
  ForEachSpawned(kPickupPool, each);
  ForEachSpawned(kDroppedGunPool, each);
}

/// The world point to aim at on a character: the centre of its head zone (the hit zone that can
/// report a headshot) or of its largest other zone, else a point at chest height.
Vector3 AimPointOf(const CharacterAI& character, AimPart part);

/// Whether a straight line from `eye` to `point` on `character` meets that character before any
/// cover or other body: what a player sees of it from there.
bool InSight(Vector3 eye, const CharacterAI& character, Vector3 point);

}  // namespace fieldops

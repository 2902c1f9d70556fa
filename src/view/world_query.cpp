#include "view/world_query.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/objects/transform.h"
#include "kits/shooter/dropped_gun.h"
#include "mission/enemy_pickup.h"
#include "mission/location_damage.h"

namespace fieldops {

std::string_view DropKindName(DropKind kind) {
  switch (kind) {
    case DropKind::Coins:
      return "coins";
    case DropKind::Health:
      return "health";
    case DropKind::Ammo:
      return "ammo";
    case DropKind::Gun:
      return "gun";
    case DropKind::Drop:
      break;
  }
  return "drop";
}

DropKind DropKindOf(const GameObject& drop, int& weaponSlot) {
  weaponSlot = 0;
  if (const DroppedGun* gun = drop.GetComponentInChildren<DroppedGun>()) {
    weaponSlot = gun->weaponNumber;
    return DropKind::Gun;
  }
  const EnemyPickup* pickup = drop.GetComponent<EnemyPickup>();
  if (pickup == nullptr) pickup = drop.GetComponentInChildren<EnemyPickup>();
  if (pickup == nullptr) return DropKind::Drop;
  switch (pickup->pickupType) {
    case EnemyDeathPickupType::COINS:
      return DropKind::Coins;
    case EnemyDeathPickupType::HEALTH:
      return DropKind::Health;
    case EnemyDeathPickupType::AMMO:
      return DropKind::Ammo;
    case EnemyDeathPickupType::NONE:
      break;
  }
  return DropKind::Drop;
}

namespace {

/// A character's head zone and largest other zone, found once per character: the aim points are
/// asked for every frame, and a walk over the character's parts is not cheap. Pooled characters
/// keep their parts, so an entry stays right as long as its character lives.
struct AimZones {
  detail::ObjectHandle character;
  Ref<Collider> head;
  Ref<Collider> body;
  Ref<Transform> headPart;
  Ref<Transform> bodyPart;
};

constexpr std::size_t kMostCachedCharacters = 256;
/// Slots of the index into the cache: a power of two, at least twice the entries, so that a
/// probe ends soon at a free slot.
constexpr std::size_t kIndexSlots = 1024;
constexpr std::uint16_t kFreeSlot = 0xFFFF;

struct ZoneCache {
  std::vector<AimZones> entries;
  /// Open addressing by the character's registry slot: the entry's place, or kFreeSlot. Asked
  /// twice per soldier every frame, a scan of every entry would cost more than the rest.
  std::vector<std::uint16_t> index = std::vector<std::uint16_t>(kIndexSlots, kFreeSlot);

  static std::size_t Home(detail::ObjectHandle h) { return (h.index * 2654435761u) & (kIndexSlots - 1); }
  const AimZones* Find(detail::ObjectHandle h) const {
    for (std::size_t at = Home(h);; at = (at + 1) & (kIndexSlots - 1)) {
      if (index[at] == kFreeSlot) return nullptr;
      if (entries[index[at]].character == h) return &entries[index[at]];
    }
  }
  void Clear() {
    entries.clear();
    std::fill(index.begin(), index.end(), kFreeSlot);
  }
  const AimZones& Add(const AimZones& zones) {
    std::size_t at = Home(zones.character);
    while (index[at] != kFreeSlot) at = (at + 1) & (kIndexSlots - 1);
    index[at] = static_cast<std::uint16_t>(entries.size());
    entries.push_back(zones);
    return entries.back();
  }
};

ZoneCache& Zones() {
  static ZoneCache cache;
  return cache;
}

const AimZones& ZonesOf(const CharacterAI& character) {
  ZoneCache& cache = Zones();
  if (const AimZones* known = cache.Find(character.handle())) return *known;
  if (cache.entries.size() >= kMostCachedCharacters) cache.Clear();
  AimZones zones;
  zones.character = character.handle();
  const LocationDamage* head = nullptr;
  const LocationDamage* body = nullptr;
  float bodySize = -1.0f;
  for (const LocationDamage* zone : character.gameObject().GetComponentsInChildren<LocationDamage>(true)) {
    if (zone->headShot) {
      if (head == nullptr) head = zone;
      continue;
    }
    const Collider* collider = zone->GetComponent<Collider>();
    const float size = collider != nullptr ? collider->bounds().size().sqrMagnitude() : 0.0f;
    if (size > bodySize) {
      body = zone;
      bodySize = size;
    }
  }
  if (head != nullptr) {
    zones.head = head->GetComponent<Collider>();
    zones.headPart = &head->transform();
  }
  if (body != nullptr) {
    zones.body = body->GetComponent<Collider>();
    zones.bodyPart = &body->transform();
  }
  return cache.Add(zones);
}

/// The centre of a zone: its collider's, else its part's position. False when it has neither.
bool ZoneCentre(const Ref<Collider>& collider, const Ref<Transform>& part, Vector3& centre) {
  if (const Collider* c = collider.get()) {
    centre = c->bounds().center;
    return true;
  }
  if (const Transform* t = part.get()) {
    centre = t->position();
    return true;
  }
  return false;
}

}  // namespace

Vector3 AimPointOf(const CharacterAI& character, AimPart part) {
  const AimZones& zones = ZonesOf(character);
  Vector3 centre;
  if (part == AimPart::Head && ZoneCentre(zones.head, zones.headPart, centre)) return centre;
  if (ZoneCentre(zones.body, zones.bodyPart, centre)) return centre;
  if (ZoneCentre(zones.head, zones.headPart, centre)) return centre;
  const float height = part == AimPart::Head ? character.eyeHeight : character.eyeHeight * 0.7f;
  return character.transform().position() + Vector3::up() * height;
}

bool InSight(Vector3 eye, const CharacterAI& character, Vector3 point) {
  const Vector3 to = point - eye;
  const float distance = to.magnitude();
  if (distance < 1e-3f) return true;
  RaycastHit hit;
  if (!Physics::Raycast(eye, to * (1.0f / distance), hit, distance + 1.0f, Physics::kDefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore)) {
    return false;
  }
  const GameObject* go = hit.gameObject();
  return go != nullptr && go->GetComponentInParent<CharacterAI>(true) == &character;
}

}  // namespace fieldops

#include "app/host/battlefield.h"

#include <algorithm>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/enemy_pickup.h"
#include "mission/location_damage.h"

namespace fieldops {

namespace {

bool Nearer(const Contact& a, const Contact& b) { return a.distance < b.distance; }

Contact::Kind DropKind(EnemyDeathPickupType type) {
  switch (type) {
    case EnemyDeathPickupType::COINS:
      return Contact::Kind::Coins;
    case EnemyDeathPickupType::HEALTH:
      return Contact::Kind::Health;
    case EnemyDeathPickupType::AMMO:
      return Contact::Kind::Ammo;
    case EnemyDeathPickupType::NONE:
      break;
  }
  return Contact::Kind::Drop;
}

/// Calls `visit` for every object the pool has handed out and that is in play.
template <class Visit>
void ForEachSpawned(std::string_view poolName, Visit visit) {
  SpawnPool* pool = PoolManager::Get(poolName);
  if (pool == nullptr) return;
  for (const SpawnPool::PrefabPool& prefab : pool->prefabPools) {
    for (std::size_t i = 0; i < prefab.instances.size(); ++i) {
      if (i >= prefab.spawnedAt.size() || prefab.spawnedAt[i] == 0) continue;
      GameObject* go = prefab.instances[i].get();
      if (go != nullptr && go->activeInHierarchy()) visit(*go);
    }
  }
}

}  // namespace

float Battlefield::HeadingTo(Vector3 from, Vector3 to) {
  return Mathf::Atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg;
}

const char* Battlefield::KindName(Contact::Kind kind) {
  switch (kind) {
    case Contact::Kind::Enemy:
      return "enemy";
    case Contact::Kind::Companion:
      return "companion";
    case Contact::Kind::Coins:
      return "coins";
    case Contact::Kind::Health:
      return "health";
    case Contact::Kind::Ammo:
      return "ammo";
    case Contact::Kind::Gun:
      return "gun";
    case Contact::Kind::Drop:
      return "drop";
  }
  return "?";
}

WeaponBehavior* Battlefield::weaponInHand() const {
  return weapons_ != nullptr ? weapons_->CurrentWeaponBehavior() : nullptr;
}

WeaponBehavior* Battlefield::grenadeWeapon() const {
  return weapons_ != nullptr ? weapons_->grenadeWeapon.get() : nullptr;
}

void Battlefield::Measure(Contact& contact) const {
  contact.distance = Vector3::Distance(playerPosition_, contact.position);
  contact.bearing = Mathf::WrapAngle(HeadingTo(playerPosition_, contact.position) - heading_);
}

bool Battlefield::Refresh(bool withDrops) {
  enemies_.clear();
  companions_.clear();
  if (withDrops) drops_.clear();
  mission_ = CounterTerroristGameManager::instance.get();
  player_ = mission_ != nullptr ? PlayerCharacter::current() : nullptr;
  if (player_ == nullptr || !player_->gameObject().activeInHierarchy()) {
    player_ = nullptr;
    weapons_ = nullptr;
    input_ = nullptr;
    return false;
  }
  weapons_ = player_->weapons.get();
  input_ = player_->inputControl.get();
  playerPosition_ = player_->transform().position();
  const Vector3 forward = player_->transform().forward();
  heading_ = Mathf::Atan2(forward.x, forward.z) * Mathf::Rad2Deg;

  for (const Ref<CharacterAI>& entry : CharacterAI::All()) {
    CharacterAI* ai = entry.get();
    if (ai == nullptr || !ai->isAlive()) continue;
    Contact contact;
    contact.kind = ai->followOnUse ? Contact::Kind::Companion : Contact::Kind::Enemy;
    contact.character = ai;
    contact.object = &ai->gameObject();
    contact.position = ai->transform().position();
    if (const CharacterDamage* record = ai->damageRecord()) contact.hitPoints = record->hitPoints;
    Measure(contact);
    (ai->followOnUse ? companions_ : enemies_).push_back(contact);
  }
  std::stable_sort(enemies_.begin(), enemies_.end(), Nearer);
  std::stable_sort(companions_.begin(), companions_.end(), Nearer);
  if (withDrops) AddDrops();
  return true;
}

void Battlefield::AddDrops() {
  ForEachSpawned("PickupsPool", [this](GameObject& go) {
    const EnemyPickup* pickup = go.GetComponent<EnemyPickup>();
    if (pickup == nullptr) pickup = go.GetComponentInChildren<EnemyPickup>();
    Contact contact;
    contact.kind = pickup != nullptr ? DropKind(pickup->pickupType) : Contact::Kind::Drop;
    contact.object = &go;
    contact.position = go.transform().position();
    Measure(contact);
    drops_.push_back(contact);
  });
  ForEachSpawned("DroppedGunsPool", [this](GameObject& go) {
    Contact contact;
    contact.kind = Contact::Kind::Gun;
    contact.object = &go;
    contact.position = go.transform().position();
    if (const DroppedGun* gun = go.GetComponentInChildren<DroppedGun>()) contact.weaponNumber = gun->weaponNumber;
    Measure(contact);
    drops_.push_back(contact);
  });
  std::stable_sort(drops_.begin(), drops_.end(), Nearer);
}

namespace {

/// A character's head zone and largest other zone, found once per character: the aim point is
/// asked for every frame, and a walk over the character's parts is not cheap. Pooled characters
/// keep their parts, so an entry stays right as long as its character lives.
struct AimZones {
  detail::ObjectHandle character;
  Ref<Collider> head;
  Ref<Collider> body;
  Ref<Transform> headPart;
  Ref<Transform> bodyPart;
};

std::vector<AimZones>& ZoneCache() {
  static std::vector<AimZones> cache;
  return cache;
}

constexpr std::size_t kMostCachedCharacters = 256;

const AimZones& ZonesOf(const CharacterAI& character) {
  std::vector<AimZones>& cache = ZoneCache();
  for (const AimZones& entry : cache) {
    if (entry.character == character.handle()) return entry;
  }
  if (cache.size() >= kMostCachedCharacters) cache.clear();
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
  cache.push_back(zones);
  return cache.back();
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

Vector3 Battlefield::AimPoint(const CharacterAI& character, AimPart part) {
  const AimZones& zones = ZonesOf(character);
  Vector3 centre;
  if (part == AimPart::Head && ZoneCentre(zones.head, zones.headPart, centre)) return centre;
  if (ZoneCentre(zones.body, zones.bodyPart, centre)) return centre;
  if (ZoneCentre(zones.head, zones.headPart, centre)) return centre;
  const float height = part == AimPart::Head ? character.eyeHeight : character.eyeHeight * 0.7f;
  return character.transform().position() + Vector3::up() * height;
}

}  // namespace fieldops

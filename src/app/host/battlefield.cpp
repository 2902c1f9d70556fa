/*
 * Takes a snapshot of the mission around the player, with characters and drops sorted by distance.
 * Refresh first finds the mission and the player, then stores the player's position and heading,
 * and only then visits soldiers and drops, because Measure works from those two stored values. The
 * pointers and lists describe the moment of the last Refresh, so a caller refreshes before it
 * reads.
 */
#include "app/host/battlefield.h"

#include <algorithm>

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "view/world_query.h"

namespace fieldops {

namespace {

bool Nearer(const Contact& a, const Contact& b) { return a.distance < b.distance; }

Contact::Kind ContactKind(DropKind kind) {
  switch (kind) {
    case DropKind::Coins:
      return Contact::Kind::Coins;
    case DropKind::Health:
      return Contact::Kind::Health;
    case DropKind::Ammo:
      return Contact::Kind::Ammo;
    case DropKind::Gun:
      return Contact::Kind::Gun;
    case DropKind::Drop:
      break;
  }
  // DropKind::Drop leaves the switch to arrive here, as would a value outside the enumerators.
  return Contact::Kind::Drop;
}

}  // namespace

// x goes first into Atan2, so 0 degrees is +z and +x is 90: from (0, 0, 0) to (1, 0, 0) gives
// Atan2(1, 0), 90 degrees. Height plays no part.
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

// Needs playerPosition_ and heading_ of the current refresh. The difference is wrapped so that it
// takes the short way round: heading 170 and a contact at -170 give -340, which becomes 20 to the
// right.
void Battlefield::Measure(Contact& contact) const {
  contact.distance = Vector3::Distance(playerPosition_, contact.position);
  contact.bearing = Mathf::WrapAngle(HeadingTo(playerPosition_, contact.position) - heading_);
}

// Without withDrops the old drops stay listed with their old distances, also when this returns
// false.
bool Battlefield::Refresh(bool withDrops) {
  enemies_.clear();
  companions_.clear();
  if (withDrops) drops_.clear();
  mission_ = CounterTerroristGameManager::instance.get();
  player_ = mission_ != nullptr ? PlayerCharacter::current() : nullptr;
  // An inactive player counts as none. All three player pointers are cleared together, but
  // mission_ keeps what was found, so inMission can be true after a false return.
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

  ForEachSoldier([this](CharacterAI& ai) {
    if (!ai.isAlive()) return;
    Contact contact;
    // followOnUse alone decides the side: it sets the kind here and picks the list below, and the
    // two must agree.
    contact.kind = ai.followOnUse ? Contact::Kind::Companion : Contact::Kind::Enemy;
    contact.character = &ai;
    contact.object = &ai.gameObject();
    contact.position = ai.transform().position();
    // Without a damage record hitPoints stays 0, although the character is alive.
    if (const CharacterDamage* record = ai.damageRecord()) contact.hitPoints = record->hitPoints;
    Measure(contact);
    (ai.followOnUse ? companions_ : enemies_).push_back(contact);
  });
  // The stable sort keeps characters at equal distance in the order they were visited, so the
  // nearest one does not change arbitrarily between refreshes.
  std::stable_sort(enemies_.begin(), enemies_.end(), Nearer);
  std::stable_sort(companions_.begin(), companions_.end(), Nearer);
  if (withDrops) AddDrops();
  return true;
}

void Battlefield::AddDrops() {
  ForEachDrop([this](GameObject& go, DropKind kind, int slot, std::uint64_t) {
    Contact contact;
    contact.kind = ContactKind(kind);
    contact.object = &go;
    contact.position = go.transform().position();
    // The slot is copied for every kind of drop, so check the kind before using it as a gun's
    // slot.
    contact.weaponNumber = slot;
    Measure(contact);
    drops_.push_back(contact);
  });
  std::stable_sort(drops_.begin(), drops_.end(), Nearer);
}

Vector3 Battlefield::AimPoint(const CharacterAI& character, AimPart part) { return AimPointOf(character, part); }

}  // namespace fieldops

#include "app/bot/bot_fighter.h"

#include "app/host/player_driver.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/weapon_selection.h"
#include "view/control_press.h"

namespace fieldops {

namespace {

constexpr int kRetargetFrames = 10;
constexpr int kSightFrames = 5;
constexpr int kDropFrames = 15;
constexpr int kWeaponFrames = 30;
constexpr int kStuckFrames = 30;
constexpr int kGrenadeCooldownFrames = 240;

/// What a weapon is worth in hand: damage per second while it has rounds.
float Worth(const WeaponBehavior* weapon) {
  if (weapon == nullptr || weapon->bulletsLeft + weapon->ammo <= 0) return 0.0f;
  const float rate = weapon->secondsBetweenShots > 0.05f ? weapon->secondsBetweenShots : 0.05f;
  float worth = static_cast<float>(weapon->damage * weapon->pellets) / rate;
  // Blasts near the player are a risk the bot does not judge well.
  if (weapon->fireMode == WeaponBehavior::FireMode::Explosive) worth *= 0.5f;
  return worth;
}

}  // namespace

BotFighter::BotFighter(std::uint32_t seed) : rng_(0x9e3779b97f4a7c15ull ^ seed) {}

std::uint32_t BotFighter::NextRandom() {
  // xorshift64*: small, fast, and the same on every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<std::uint32_t>((rng_ * 0x2545F4914F6CDD1Dull) >> 32);
}

void BotFighter::Reset() {
  target_ = nullptr;
  visible_ = false;
  frame_ = 0;
  retargetIn_ = 0;
  grenadeCooldown_ = 0;
  weaponCheckIn_ = 0;
  sidestep_ = 0.0f;
  sidestepFrames_ = 0;
  stuckCheckIn_ = kStuckFrames;
  movingWanted_ = false;
}

bool BotFighter::CanSee(const CharacterAI& target, AimPart part) const {
  const PlayerCharacter* player = field_.player();
  if (player == nullptr) return false;
  const Vector3 origin = player->aimOrigin();
  const Vector3 to = Battlefield::AimPoint(target, part) - origin;
  const float distance = to.magnitude();
  if (distance < 1e-3f) return true;
  RaycastHit hit;
  if (!Physics::Raycast(origin, to * (1.0f / distance), hit, distance + 1.0f, Physics::kDefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore)) {
    return false;
  }
  const GameObject* go = hit.gameObject();
  return go != nullptr && go->GetComponentInParent<CharacterAI>(true) == &target;
}

void BotFighter::ChooseTarget() {
  // Nearest enemy in sight; failing that the nearest one, to walk toward.
  const CharacterAI* current = target_.get();
  target_ = nullptr;
  for (const Contact& enemy : field_.enemies()) {
    CharacterAI* ai = enemy.character.get();
    if (ai == nullptr) continue;
    const AimPart part = enemy.distance < kHeadAimRange ? AimPart::Head : AimPart::Body;
    if (CanSee(*ai, part)) {
      target_ = ai;
      visible_ = true;
      return;
    }
  }
  visible_ = false;
  // Keep walking toward the one we had, so the bot does not dither between two hidden enemies.
  for (const Contact& enemy : field_.enemies()) {
    if (enemy.character.get() == current) {
      target_ = enemy.character;
      return;
    }
  }
  if (!field_.enemies().empty()) target_ = field_.enemies().front().character;
}

void BotFighter::ChooseWeapon() {
  CounterTerroristGameManager* mission = field_.mission();
  PlayerWeapons* weapons = field_.weapons();
  WeaponSelection* loadout = mission != nullptr ? mission->gameplayUI.weaponSelection.get() : nullptr;
  if (weapons == nullptr || loadout == nullptr || weapons->switching) return;
  WeaponSelectionUIGP& ui = loadout->weaponSelectionUI;
  float best = Worth(weapons->CurrentWeaponBehavior()) * 1.1f;
  Button* choice = nullptr;
  const std::pair<Image*, Button*> offers[] = {{ui.secondaryWeaponImage.get(), ui.secondaryWeaponButton.get()},
                                               {ui.backupWeaponImage.get(), ui.backupWeaponButton.get()}};
  for (const auto& [image, button] : offers) {
    if (image == nullptr || button == nullptr || !button->AcceptsInput()) continue;
    const int slot = ui.GetWeaponIndexFromSprite(image->sprite());
    if (slot < 0 || slot == weapons->currentWeapon) continue;
    const float worth = Worth(weapons->WeaponBehaviorAt(slot));
    if (worth > best) {
      best = worth;
      choice = button;
    }
  }
  if (choice != nullptr) PressWidget(*choice);
}

void BotFighter::WalkToward(PlayerDriver& driver, Vector3 point, float sideways) {
  const PlayerCharacter* player = field_.player();
  Vector3 to = point - player->transform().position();
  to.y = 0.0f;
  const float length = to.magnitude();
  if (length < 1e-3f) {
    driver.SetMove(sideways, 0.0f);
    return;
  }
  to = to * (1.0f / length);
  const float ahead = Vector3::Dot(to, player->transform().forward());
  const float side = Vector3::Dot(to, player->transform().right());
  driver.SetMove(Mathf::Clamp(side + sideways, -1.0f, 1.0f), ahead);
  movingWanted_ = true;
}

void BotFighter::Fight(PlayerDriver& driver) {
  CharacterAI* target = target_.get();
  const Contact* contact = nullptr;
  for (const Contact& enemy : field_.enemies()) {
    if (enemy.character.get() == target) contact = &enemy;
  }
  if (target == nullptr || contact == nullptr) {
    driver.SetFire(false);
    return;
  }
  const PlayerCharacter* player = field_.player();
  part_ = contact->distance < kHeadAimRange ? AimPart::Head : AimPart::Body;
  if (driver.aimTarget() != target || driver.aimPart() != part_) driver.AimAt(*target, part_);
  if (frame_ % kSightFrames == 0) visible_ = CanSee(*target, part_);

  const WeaponBehavior* weapon = field_.weaponInHand();
  const float range = weapon != nullptr ? weapon->range : 50.0f;
  const Vector3 wanted = Battlefield::AimPoint(*target, part_) - player->aimOrigin();
  const float error = Vector3::Angle(player->aimDirection(), wanted);
  const float tolerance = Mathf::Max(1.0f, Mathf::Atan2(0.2f, contact->distance) * Mathf::Rad2Deg);
  const bool switching = field_.weapons() != nullptr && field_.weapons()->switching;
  driver.SetFire(visible_ && error <= tolerance && contact->distance <= range && !switching);

  // Grenades into groups, from a safe distance.
  if (const WeaponBehavior* grenades = field_.grenadeWeapon();
      grenades != nullptr && grenades->ammo > 0 && grenadeCooldown_ == 0 && visible_ &&
      contact->distance >= Mathf::Max(kGrenadeMin, grenades->blastRadius + 3.0f) &&
      contact->distance <= kGrenadeMax) {
    int near = 0;
    for (const Contact& other : field_.enemies()) {
      if (Vector3::Distance(other.position, contact->position) <= grenades->blastRadius) ++near;
    }
    if (near >= 2) {
      driver.ThrowGrenade();
      grenadeCooldown_ = kGrenadeCooldownFrames;
    }
  }

  // Walking: to a first-aid drop nearby when badly hurt, in when out of range or out of sight
  // (around the cover), back off when too close. The sights stay on the target meanwhile.
  movingWanted_ = false;
  if (player->hitPoints < 0.4f * player->maximumHitPoints) {
    for (const Contact& drop : field_.drops()) {
      const GameObject* go = drop.object.get();
      if (drop.kind != Contact::Kind::Health || go == nullptr || !go->activeInHierarchy()) continue;
      if (Vector3::Distance(go->transform().position(), player->transform().position()) > 15.0f) continue;
      WalkToward(driver, go->transform().position(), 0.0f);
      return;
    }
  }
  if (!visible_) {
    if (sidestepFrames_ == 0) {
      sidestep_ = (NextRandom() & 1u) != 0 ? 1.0f : -1.0f;
      sidestepFrames_ = 60 + static_cast<int>(NextRandom() % 60u);
    }
    driver.SetMove(sidestep_, 0.5f);
    movingWanted_ = true;
  } else if (contact->distance > range * 0.85f) {
    WalkToward(driver, contact->position, 0.0f);
  } else if (contact->distance < 4.0f) {
    driver.SetMove(0.0f, -0.6f);
    movingWanted_ = true;
  } else {
    driver.SetMove(0.0f, 0.0f);
  }
}

void BotFighter::Collect(PlayerDriver& driver) {
  driver.SetFire(false);
  driver.ReleaseAim();
  if (driver.walking()) {
    movingWanted_ = true;
    return;
  }
  const PlayerCharacter* player = field_.player();
  const bool hurt = player->hitPoints < 0.7f * player->maximumHitPoints;
  const Contact* choice = nullptr;
  for (const Contact& drop : field_.drops()) {
    if (drop.distance > 35.0f) break;
    if (hurt && drop.kind == Contact::Kind::Health) {
      choice = &drop;
      break;
    }
    if (choice == nullptr && drop.kind != Contact::Kind::Gun) choice = &drop;
  }
  movingWanted_ = false;
  if (choice != nullptr) {
    if (GameObject* go = choice->object.get()) {
      driver.WalkTo(*go);
      movingWanted_ = true;
      return;
    }
  }
  driver.SetMove(0.0f, 0.0f);
}

void BotFighter::Act(PlayerDriver& driver) {
  ++frame_;
  const bool withDrops = frame_ % kDropFrames == 1;
  if (!field_.Refresh(withDrops)) return;
  const PlayerCharacter* player = field_.player();
  if (player->dead || field_.mission()->outcome() != CounterTerroristGameManager::Outcome::Running) return;
  if (grenadeCooldown_ > 0) --grenadeCooldown_;
  if (sidestepFrames_ > 0) --sidestepFrames_;

  if (--weaponCheckIn_ <= 0) {
    weaponCheckIn_ = kWeaponFrames;
    ChooseWeapon();
  }

  // Stuck against something while walking: step aside for a while.
  if (--stuckCheckIn_ <= 0) {
    stuckCheckIn_ = kStuckFrames;
    const Vector3 position = player->transform().position();
    if (movingWanted_ && Vector3::Distance(position, lastPosition_) < 0.3f) {
      sidestep_ = sidestep_ != 0.0f ? -sidestep_ : 1.0f;
      sidestepFrames_ = 45;
      driver.ReleaseAll();
    }
    lastPosition_ = position;
  }

  if (field_.enemies().empty()) {
    if (!withDrops) return;  // drops are read every few frames; keep walking meanwhile
    Collect(driver);
    return;
  }
  if (--retargetIn_ <= 0 || target_.get() == nullptr || !target_->isAlive()) {
    retargetIn_ = kRetargetFrames;
    ChooseTarget();
  }
  Fight(driver);
}

}  // namespace fieldops

#pragma once
// A small arena for the shooter kit's tests: a player with a rifle and grenades at the origin
// looking along +z, an "EnemiesPool" with soldier templates whose body part is a test hit zone,
// and the minimap kit's off-screen indicator.

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/time.h"
#include "engine/objects/transform.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/hit_zone.h"
#include "kits/shooter/input_control.h"
#include "kits/shooter/item_spin.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops::testing {

/// The game's body-part zone in miniature: records every hit, scales the player's damage and
/// passes the hit on to the character's damage record.
class TestZone : public Component, public HitZone {
 public:
  struct Hit {
    float damage = 0.0f;
    bool isPlayer = false;
    bool isExplosion = false;
  };
  /// Reaches the damage record through the character's controller, as the game's zones do.
  Ref<CharacterAI> ai;
  float damageMultiplier = 1.0f;
  std::vector<Hit> hits;

  void ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                   Transform* attacker, bool isPlayer, bool isExplosion) override {
    hits.push_back({damage, isPlayer, isExplosion});
    if (CharacterDamage* r = ai ? ai->damageRecord() : nullptr) {
      r->ApplyDamage(isPlayer ? damage * damageMultiplier : damage, attackDirection,
                     attackerPosition, attacker, isPlayer, isExplosion, nullptr, 2.75f);
    }
  }
};

constexpr double kFrame = 1.0 / 60.0;

class ShooterScene {
 public:
  Engine engine;
  GameObject* playerObject = nullptr;
  PlayerCharacter* player = nullptr;
  InputControl* input = nullptr;
  PlayerWeapons* weapons = nullptr;
  WeaponBehavior* rifle = nullptr;
  WeaponBehavior* grenade = nullptr;
  SpawnPool* enemies = nullptr;
  OffScreenIndicator* indicator = nullptr;
  GameObject* gunItem = nullptr;

  ShooterScene() {
    ShooterHooks::Reset();
    NavMesh::RemoveAllData();
    Time::SetTimeScale(1.0f);

    playerObject = &GameObject::Create("Player");
    playerObject->transform().SetPosition({0, 1, 0});
    input = &playerObject->AddComponent<InputControl>();
    playerObject->AddComponent<SphereCollider>(0.5f);
    player = &playerObject->AddComponent<PlayerCharacter>();
    GameObject& eye = GameObject::Create("Eye", &playerObject->transform());
    eye.transform().SetLocalPosition({0, 0.6f, 0});
    player->cameraTransform = &eye.transform();
    GameObject& rack = GameObject::Create("Weapons", &eye.transform());
    weapons = &rack.AddComponent<PlayerWeapons>();
    weapons->weaponOrder.resize(4);
    GameObject& rifleObject = GameObject::Create("Rifle", &rack.transform());
    rifle = &rifleObject.AddComponent<WeaponBehavior>();
    rifle->canZoom = true;  // a scoped rifle
    weapons->weaponOrder[3] = &rifleObject;
    weapons->firstWeapon = weapons->currentWeapon = 3;
    GameObject& grenadeObject = GameObject::Create("Grenade", &rack.transform());
    grenade = &grenadeObject.AddComponent<WeaponBehavior>();
    grenade->offhandGrenade = true;
    grenade->fireMode = WeaponBehavior::FireMode::Explosive;
    grenade->damage = 150;
    grenade->ammo = grenade->bulletsLeft = 3;
    grenade->secondsBetweenShots = 1.0f;
    weapons->grenadeWeapon = grenade;

    gunItem = &GameObject::CreateTemplate("GunItem");
    gunItem->AddComponent<DroppedGun>().weaponNumber = 5;
    gunItem->AddComponent<ItemSpin>().SetEnabled(false);

    GameObject& ui = GameObject::Create("OffScreen");
    indicator = &ui.AddComponent<OffScreenIndicator>();
    indicator->viewTransform = &eye.transform();

    enemies = &GameObject::Create("EnemiesPool").AddComponent<SpawnPool>();
  }

  ~ShooterScene() { ShooterHooks::Reset(); }

  /// A soldier template: controller, damage record naming the gun item, one body part tagged
  /// "Flesh" carrying a test zone.
  GameObject& MakeSoldier(const char* name, bool companion) {
    GameObject& t = GameObject::CreateTemplate(name);
    CharacterAI& ai = t.AddComponent<CharacterAI>();
    ai.followOnUse = companion;
    ai.spread = 0.0f;
    CharacterDamage& record = t.AddComponent<CharacterDamage>();
    record.gunItem = gunItem;
    GameObject& body = GameObject::Create("Body", &t.transform());
    body.SetTag("Flesh");
    body.transform().SetLocalPosition({0, 1, 0});
    body.AddComponent<BoxCollider>(Vector3{0.6f, 1.8f, 0.6f});
    body.AddComponent<TestZone>().ai = &ai;
    return t;
  }

  static TestZone& ZoneOf(Transform& soldier) {
    return *soldier.gameObject().GetComponentInChildren<TestZone>();
  }

  void RunSeconds(double seconds) { engine.RunFor(seconds, kFrame); }
};

}  // namespace fieldops::testing

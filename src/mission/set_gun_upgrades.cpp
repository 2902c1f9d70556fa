#include "mission/set_gun_upgrades.h"

#include "core/global_game_manager.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"

namespace fieldops {

void SetGunUpgrades::Start() {
  const GlobalGameManager* game = GlobalGameManager::instance.get();
  const Weapon* equipped = game == nullptr ? nullptr : game->equippedWeapon.get();
  if (equipped == nullptr || equipped->isGrenade) return;
  if (!playerWeaponComponent) playerWeaponComponent = Object::FindObjectOfType<PlayerWeapons>();
  PlayerWeapons* switcher = playerWeaponComponent.get();
  if (switcher == nullptr) return;
  currentWeaponBehaviour = switcher->WeaponBehaviorAt(equipped->weaponID);
  WeaponBehavior* weapon = currentWeaponBehaviour.get();
  if (weapon == nullptr) return;
  Debug::Log("WeaponToUpgrade: " + weapon->gameObject().name());
  // A record without upgrade values has nothing to apply.
  if (!equipped->weaponUpgradeSettings) return;
  const WeaponUpgradeSettings& values = *equipped->weaponUpgradeSettings;
  weapon->damage = Mathf::RoundToInt(values.damage);
  weapon->force = Mathf::RoundToInt(values.force);
  weapon->range = values.range;
  weapon->fireRate = values.fireRate;
}

}  // namespace fieldops

/*
 * Sorts out what entered the player's trigger and applies its effect. OnTriggerEnter tests one
 * collider for a drop, a gun and a health kit in turn, and these checks don't exclude each other.
 * CollectDrop applies a drop's effect by kind and raises an event with the amount, then plays the
 * sound and gives up the drop. Start fills in the weapon and player references those effects use.
 */
#include "mission/player_trigger_script.h"

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "engine/physics/collider.h"
#include "engine/objects/game_object.h"
#include "kits/shooter/dropped_gun.h"
#include "kits/shooter/health_pickup.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "kits/shooter/weapon_behavior.h"
#include "mission/enemy_pickup.h"
#include "mission/weapon_selection.h"
#include "services/audio_manager.h"

namespace fieldops {

void PlayerTriggerScript::Start() {
  // References that are already set are kept; the lookups only fill empty ones.
  if (!weaponSwitcher) weaponSwitcher = Object::FindObjectOfType<PlayerWeapons>();
  if (!playerCharacter) playerCharacter = GetComponent<PlayerCharacter>();
}

void PlayerTriggerScript::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  // A thing taken away earlier in this step (the player's second collider met it too) is gone.
  if (!touched.activeInHierarchy()) return;

  if (EnemyPickup* drop = touched.GetComponentInParent<EnemyPickup>()) CollectDrop(*drop);

  if (DroppedGun* gun = touched.GetComponent<DroppedGun>()) {
    // The slot is read before PickUpItem, so the two uses after it don't depend on what the pickup
    // does to the gun object.
    const int slot = gun->weaponNumber;
    gun->PickUpItem(gameObject());
    if (WeaponSelection* selection = weaponSelection.get()) selection->SetSecondaryWeapon(slot);
    OnWeaponPickedEvent.Raise(slot);
  }

  if (HealthPickup* kit = touched.GetComponent<HealthPickup>()) kit->PickUpItem(gameObject());
}

void PlayerTriggerScript::CollectDrop(EnemyPickup& drop) {
  switch (drop.pickupType) {
    case EnemyDeathPickupType::AMMO: {
      PlayerWeapons* switcher = weaponSwitcher.get();
      WeaponBehavior* weapon = switcher == nullptr ? nullptr : switcher->CurrentWeaponBehavior();
      // Leaves only the switch: with no weapon in hand there is no refill and no event, yet the
      // sound plays and the drop is used up.
      if (weapon == nullptr) break;
      // Worked out before the refill, which would make it 0. A magazine of 30 with 12 left reports
      // 18; a full one reports 0, which NoticeText words as "FULL!".
      const int missing = weapon->bulletsPerMag - weapon->bulletsLeft;
      OnEnemyDeathObjectPickupEvent.Raise(EnemyDeathPickupType::AMMO, missing);
      // The comparison means a count already above the magazine size is never lowered.
      if (weapon->bulletsLeft < weapon->bulletsPerMag) weapon->bulletsLeft = weapon->bulletsPerMag;
      break;
    }
    case EnemyDeathPickupType::HEALTH:
      if (PlayerCharacter* player = playerCharacter.get()) {
        player->HealPlayer(static_cast<float>(kHealthPerDrop), false);
      }
      OnEnemyDeathObjectPickupEvent.Raise(EnemyDeathPickupType::HEALTH, kHealthPerDrop);
      break;
    case EnemyDeathPickupType::COINS:
      if (GlobalGameManager* game = GlobalGameManager::instance.get()) {
        if (GlobalGameDataAsset* profile = game->globalData.get()) profile->AddToCoins(kCoinsPerDrop);
      }
      OnEnemyDeathObjectPickupEvent.Raise(EnemyDeathPickupType::COINS, kCoinsPerDrop);
      break;
    case EnemyDeathPickupType::NONE:
      break;
  }
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Play(GlobalStringsContainer::PickupSounds);
  }
  // Comes last because the drop is handed back here, after its kind has been read; a NONE drop
  // gets this far too.
  drop.PickupObject();
}

}  // namespace fieldops

/*
 * Ties the kit's death notification to the game's reaction. Awake and Start share one idempotent
 * binding, so a damage record not yet found at Awake gets a second chance at Start, while bound_
 * keeps the listener single.
 */
#include "mission/enemy.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/character_damage.h"
#include "kits/shooter/item_spin.h"
#include "mission/enemy_death_drop.h"

namespace fieldops {

void Enemy::Awake() { Bind(); }

void Enemy::Start() { Bind(); }

void Enemy::Bind() {
  if (!damageRecord) damageRecord = GetComponent<CharacterDamage>();
  if (!ai) ai = GetComponent<CharacterAI>();
  if (bound_ || !damageRecord) return;
  damageRecord->onDie.AddListener(this, [this] { EnemyDead(); });
  bound_ = true;
}

void Enemy::EnemyDead() {
  CharacterDamage* record = damageRecord.get();
  if (record == nullptr) return;
  record->DropGun();
  // The spin is switched on the template, so every gun made from it from now on spins in place.
  if (GameObject* gun = record->gunItem.get()) {
    if (ItemSpin* spin = gun->GetComponent<ItemSpin>()) {
      spin->useWorldSpace = true;
      spin->SetEnabled(true);
    }
  }
  const CharacterAI* controller = ai.get();
  // Without a controller the death still counts as an enemy's; only a controller with followOnUse
  // set keeps it unreported.
  if (controller == nullptr || !controller->followOnUse) OnEnemyDiedEvent.Raise(*record);
  EnemyDeathDrop::Roll(transform());
}

}  // namespace fieldops

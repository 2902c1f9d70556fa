/*
 * Carries a soldier through one life, from full hit points to the return of the body. ApplyDamage
 * subtracts hits and calls Die once nothing is left; Die switches the controller off, tells the
 * listeners and starts the wait that ends in ReturnBody. Enabling the object again resets the
 * record for the next life.
 */
#include "kits/shooter/character_damage.h"

#include "engine/objects/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/objects/transform.h"
#include "kits/minimap/off_screen_indicator.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "kits/shooter/character_ai.h"
#include "kits/shooter/dropped_gun_pool.h"
#include "kits/shooter/player_character.h"
#include "kits/shooter/shooter_hooks.h"
#include "kits/shooter/shooter_sounds.h"

namespace fieldops {

void CharacterDamage::Awake() {
  if (!ai) ai = GetComponent<CharacterAI>();
}

void CharacterDamage::OnEnable() {
  hitPoints = maxHitPoints;
  dead = false;
  deathForce = Vector3::zero();
  if (CharacterAI* controller = ai.get()) controller->SetEnabled(true);
}

void CharacterDamage::ApplyDamage(float damage, Vector3 attackDirection, Vector3 attackerPosition,
                                  Transform* attacker, bool isPlayer, bool isExplosion,
                                  Rigidbody* hitBody, float bodyForce) {
  (void)attackerPosition;
  (void)isExplosion;
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // damage.
  if (dead || !(damage > 0.0f)) return;
  hitPoints -= damage;
  if (isPlayer) {
    if (PlayerCharacter* player = PlayerCharacter::current()) ++player->hitsLanded;
    ShooterHooks::PlaySound(ShooterSounds::HitLanded);
  }
  // Comes before the death check, so the controller hears of the killing hit too, while it is
  // still enabled.
  if (CharacterAI* controller = ai.get()) controller->OnHit(attacker, isPlayer);
  if (hitPoints > 0.0f) return;
  // Stored before Die runs, because death listeners may read it.
  deathForce = attackDirection.normalized() * bodyForce;
  if (hitBody != nullptr && !hitBody->isKinematic()) hitBody->AddForce(deathForce, ForceMode::Impulse);
  Die();
}

void CharacterDamage::Die() {
  if (dead) return;
  // Set before the listeners run, so one that calls Die or ApplyDamage again returns at once and
  // the death is not announced twice.
  dead = true;
  if (hitPoints > 0.0f) hitPoints = 0.0f;
  if (CharacterAI* controller = ai.get()) controller->SetEnabled(false);
  onDie.Invoke();
  // A listener may already have taken the body away (or the object may be out of play).
  if (gameObject().activeInHierarchy()) StartCoroutine(BodyRoutine());
}

Routine CharacterDamage::BodyRoutine() {
  co_await WaitForSeconds(bodyStayTime);
  ReturnBody();
}

void CharacterDamage::ReturnBody() {
  if (OffScreenIndicator* marks = Object::FindObjectOfType<OffScreenIndicator>(true)) {
    marks->RemoveIndicator(&transform());
  }
  // A body its pool does not list as spawned is only hidden, which covers characters placed by
  // hand and pools that do not exist.
  if (SpawnPool* pool = PoolManager::Get(poolName); pool != nullptr && pool->IsSpawned(transform())) {
    pool->Despawn(transform());
    return;
  }
  gameObject().SetActive(false);
}

Transform* CharacterDamage::DropGun() {
  GameObject* item = gunItem.get();
  if (item == nullptr) return nullptr;
  const Transform& at = gunTransform ? *gunTransform : transform();
  return DroppedGunPool::Get().SpawnGun(*item, at.position(), at.rotation());
}

}  // namespace fieldops

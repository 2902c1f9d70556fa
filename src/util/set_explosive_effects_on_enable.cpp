/*
 * Ties a flag on the effects object to this component's activation: Awake finds the weapon, whose
 * ammo OnEnable then reads.
 */
#include "util/set_explosive_effects_on_enable.h"

#include "kits/shooter/weapon_behavior.h"
#include "kits/shooter/weapon_effects.h"

namespace fieldops {

void SetExplosiveEffectsOnEnable::Awake() { weaponBehaviour = GetComponent<WeaponBehavior>(); }

void SetExplosiveEffectsOnEnable::OnEnable() {
  if (!weaponEffects) weaponEffects = Object::FindObjectOfType<WeaponEffects>();
  const WeaponBehavior* weapon = weaponBehaviour.get();
  WeaponEffects* effects = weaponEffects.get();
  // Ammo is checked once per activation; later changes to it leave the flag alone until OnDisable.
  if (weapon != nullptr && effects != nullptr && weapon->ammo > 0) {
    effects->explosionEffectsEnabled = true;
  }
}

void SetExplosiveEffectsOnEnable::OnDisable() {
  if (WeaponEffects* effects = weaponEffects.get()) effects->explosionEffectsEnabled = false;
}

}  // namespace fieldops

#pragma once
// SetExplosiveEffectsOnEnable: sits on an explosive weapon of the shooter kit. While the weapon
// is out and has ammunition, blasts play with their effect; putting the weapon away switches the
// effects off again.

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class WeaponBehavior;
class WeaponEffects;

class SetExplosiveEffectsOnEnable : public Component {
 public:
  /// The kit weapon on the same object, looked up when the component is created.
  Ref<WeaponBehavior> weaponBehaviour;
  /// Authored, or found in the loaded scenes on activation.
  Ref<WeaponEffects> weaponEffects;

  SetExplosiveEffectsOnEnable() = default;
  SetExplosiveEffectsOnEnable(const SetExplosiveEffectsOnEnable&) = default;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fieldops

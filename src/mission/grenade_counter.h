#pragma once
// The grenades of a mission and the grenade launcher's reload.
//
// The profile's grenade count is loaded into the kit's grenade weapon when the mission starts
// (by the counter and by the weapon itself). Throws lower only the kit weapon's count: the
// profile's count is never changed by a mission, so every mission starts with the saved count.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

class WeaponBehavior;

/// The profile's grenade count, or `fallback` when there is no profile.
int ProfileGrenades(int fallback);

/// GrenadeCountText: the grenade counter. On its first frame it loads the profile's grenades into
/// the grenade weapon; every frame it shows the weapon's count.
class GrenadeCountText : public Component {
 public:
  /// Authored: the kit's grenade weapon.
  Ref<WeaponBehavior> grenadeWeapon;
  /// The text on the same object, taken on the first frame.
  Ref<Text> grenadeText;

  GrenadeCountText() = default;
  GrenadeCountText(const GrenadeCountText& other)
      : Component(other), grenadeWeapon(other.grenadeWeapon), grenadeText(other.grenadeText) {}

 protected:
  void Start() override;
  void Update() override;

 private:
  int written_ = -1;
  bool hasWritten_ = false;
};

/// UpdateGrenadeAmmo: on the grenade weapon itself; loads the profile's grenades into it when it
/// is created.
class UpdateGrenadeAmmo : public Component {
 public:
  UpdateGrenadeAmmo() = default;
  UpdateGrenadeAmmo(const UpdateGrenadeAmmo&) = default;

 protected:
  void Awake() override;
};

/// SetM79ReloadCount: on the grenade launcher; one second of game time after each activation its
/// reload steps load 2 rounds each.
class SetM79ReloadCount : public Component {
 public:
  static constexpr int kRoundsPerReloadStep = 2;

  void SetReloadCount();

  SetM79ReloadCount() = default;
  SetM79ReloadCount(const SetM79ReloadCount&) = default;

 protected:
  void OnEnable() override;
};

}  // namespace fieldops

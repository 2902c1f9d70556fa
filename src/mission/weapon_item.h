#pragma once
// WeaponItem: one entry of the weapon inventory panel. Pressing it puts its slot in hand (slot 2
// through the backup button, the others through the secondary one) and closes the panel; a
// grenade entry only closes the panel.

#include "engine/objects/component.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

class WeaponItem : public Component {
 public:
  /// Authored: the entry only closes the panel.
  bool isGrenadeButton = false;
  Ref<Text> weaponName;
  Ref<Image> weaponSprite;
  /// The slot this entry selects; read at the moment of the press.
  int weaponIndex = 0;

  void WeaponButtonClicked(int buttonIndex);

  WeaponItem() = default;
  WeaponItem(const WeaponItem& other)
      : Component(other),
        isGrenadeButton(other.isGrenadeButton),
        weaponName(other.weaponName),
        weaponSprite(other.weaponSprite),
        weaponIndex(other.weaponIndex) {}

 protected:
  void Start() override;

 private:
  bool wired_ = false;
};

}  // namespace fieldops

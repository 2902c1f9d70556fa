#pragma once
// WeaponInventory: the inventory panel's list of catalogue weapons (grenades left out), made once
// on its first frame. An entry shows from the start when its weapon is open (or is slot 2, the
// weapon that is never locked); a locked weapon's entry appears when the player picks up that gun
// during the mission. Entries are only ever shown, never hidden again.
//
// Place it on an object that is active from the mission's start (not on a panel that starts
// hidden): it must hear every gun picked up, also before the panel is first opened.

#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "mission/weapon_item.h"

namespace fieldops {

class WeaponInventory : public Component {
 public:
  /// The entries made, in catalogue order.
  std::vector<Ref<WeaponItem>> weapons;
  /// Authored: copied once per entry.
  Ref<WeaponItem> itemTemplate;
  /// Authored: parent of the entries.
  Ref<GameObject> itemContainer;

  void InitializeInventory();
  /// The handler of OnWeaponPickedEvent.
  void EnableWeapon(int weaponToEnableIndex);
  /// Shows every hidden entry of slot `index`.
  void EnableItemByIndex(int index);

  WeaponInventory() = default;
  WeaponInventory(const WeaponInventory& other)
      : Component(other), itemTemplate(other.itemTemplate), itemContainer(other.itemContainer) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  bool initialized_ = false;
};

}  // namespace fieldops

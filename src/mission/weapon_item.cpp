/*
 * Turns a press on an inventory entry into a weapon choice and closes the panel. Start connects
 * the button once, and WeaponButtonClicked passes the slot to the mission's weapon selection.
 */
#include "mission/weapon_item.h"

#include "engine/widgets/button.h"
#include "engine/objects/game_object.h"
#include "engine/widgets/toggle.h"
#include "mission/counter_terrorist_game_manager.h"
#include "mission/weapon_selection.h"

namespace fieldops {

void WeaponItem::Start() {
  if (wired_) return;
  if (Button* button = GetComponent<Button>()) {
    // The lambda reads weaponIndex when pressed, so the index may be assigned after this wiring.
    button->onClick.AddListener(this, [this] { WeaponButtonClicked(weaponIndex); });
  }
  wired_ = true;
}

void WeaponItem::WeaponButtonClicked(int buttonIndex) {
  CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  if (!isGrenadeButton && mission != nullptr) {
    if (WeaponSelection* selection = mission->gameplayUI.weaponSelection.get()) {
      // Slot 5 goes to the secondary setter; 2 and below go to the primary one.
      if (buttonIndex > 2) {
        selection->SetSecondaryWeapon(buttonIndex);
      } else {
        selection->SetPrimaryWeapon(buttonIndex);
      }
    }
  }
  if (mission == nullptr) return;
  if (GameObject* panel = mission->gameplayUI.weaponInventory.get()) panel->SetActive(false);
  if (Toggle* toggle = mission->gameplayUI.inventoryToggle.get()) toggle->SetIsOn(false);
}

}  // namespace fieldops

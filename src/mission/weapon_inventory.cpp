/*
 * Builds one inventory entry per catalogue weapon that is not a grenade, then reveals hidden
 * entries as guns are picked up. Start makes the list, while the pickup subscription follows the
 * enabled state; a pickup reported before the list exists finds no entry to show. Entries and
 * pickups are matched by weaponID, not by position in the list.
 */
#include "mission/weapon_inventory.h"

#include "core/game_events.h"
#include "core/global_game_manager.h"
#include "core/weapon_data_asset.h"
#include "engine/objects/transform.h"

namespace fieldops {

void WeaponInventory::OnEnable() {
  GameEvents::OnWeaponPickedEvent.Add(this, &WeaponInventory::EnableWeapon);
}

void WeaponInventory::OnDisable() {
  GameEvents::OnWeaponPickedEvent.Remove(this, &WeaponInventory::EnableWeapon);
}

void WeaponInventory::Start() { InitializeInventory(); }

void WeaponInventory::InitializeInventory() {
  if (initialized_) return;
  // Set before the checks below, so a call that finds no catalogue or template still counts as
  // done and is not repeated.
  initialized_ = true;
  const WeaponDataAsset* catalogue = GlobalGameManager::WeaponCatalogue();
  const WeaponItem* entryTemplate = itemTemplate.get();
  if (catalogue == nullptr || entryTemplate == nullptr) return;
  Transform* container = itemContainer ? &itemContainer->transform() : nullptr;
  for (std::size_t k = 0; k < catalogue->weapons.size(); ++k) {
    const Weapon* weapon = catalogue->weapons[k].get();
    // Skipping leaves k untouched as the catalogue position, so the sprite looked up below still
    // belongs to this weapon.
    if (weapon == nullptr || weapon->isGrenade) continue;
    WeaponItem& entry =
        Object::Instantiate(*entryTemplate, Vector3::zero(), Quaternion::identity(), container);
    entry.transform().SetLocalPosition(Vector3::zero());
    entry.transform().SetLocalRotation(Quaternion::identity());
    weapons.emplace_back(&entry);
    entry.weaponIndex = weapon->weaponID;
    if (Text* label = entry.weaponName.get()) label->SetText(weapon->weaponName.value_or(""));
    if (Image* picture = entry.weaponSprite.get()) {
      // A sprite list shorter than the weapon list gives the extra entries no picture instead of
      // an out-of-range read.
      picture->SetSprite(k < catalogue->weaponSprites.size() ? catalogue->weaponSprites[k].get()
                                                             : nullptr);
    }
    entry.gameObject().SetActive(weapon->weaponID == 2 || !weapon->locked);
  }
}

void WeaponInventory::EnableWeapon(int weaponToEnableIndex) { EnableItemByIndex(weaponToEnableIndex); }

void WeaponInventory::EnableItemByIndex(int index) {
  for (const Ref<WeaponItem>& ref : weapons) {
    WeaponItem* entry = ref.get();
    // Entries already showing are passed over, so picking up the same gun twice changes nothing.
    if (entry != nullptr && entry->weaponIndex == index && !entry->gameObject().activeSelf()) {
      entry->gameObject().SetActive(true);
    }
  }
}

}  // namespace fieldops

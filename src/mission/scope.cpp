/*
 * Update compares the player's zoom flag with the state last handled, so the overlay objects are
 * considered once per change and not every frame. DisableScopeOnDisable works apart from it,
 * reading the mission's overlay and raising the scope event through the static ToggleZoom.
 */
#include "mission/scope.h"

#include "kits/shooter/player_character.h"
#include "kits/shooter/player_weapons.h"
#include "mission/counter_terrorist_game_manager.h"

namespace fieldops {

void EnableScopeImageIfSniperZoomed::Start() {
  weapons = Object::FindObjectOfType<PlayerWeapons>();
  playerCharacter = Object::FindObjectOfType<PlayerCharacter>();
}

void EnableScopeImageIfSniperZoomed::Update() {
  const PlayerCharacter* player = playerCharacter.get();
  if (player == nullptr) return;
  if (player->zoomed && !zoomed) {
    UpdateScopeImage(true);
    zoomed = true;
  } else if (!player->zoomed && zoomed) {
    // True here as well, because the call flips rather than sets: false would return at once and
    // leave the scope up.
    UpdateScopeImage(true);
    zoomed = false;
  }
}

void EnableScopeImageIfSniperZoomed::UpdateScopeImage(bool enableImage) {
  if (!enableImage) return;
  const PlayerWeapons* switcher = weapons.get();
  // The fallback of -1 matches neither scoped slot, so without a weapons component only a showing
  // first object lets the flip go on.
  const int inHand = switcher == nullptr ? -1 : switcher->currentWeapon;
  const GameObject* first =
      objectsToToggleList.empty() ? nullptr : objectsToToggleList.front().objectToToggle.get();
  const bool scoped = inHand == kScopedSlotA || inHand == kScopedSlotB;
  if (!scoped && (first == nullptr || !first->activeInHierarchy())) return;
  for (const ObjectsToToggle& entry : objectsToToggleList) {
    // A list that is off and on becomes on and off, and the next flip restores it.
    if (GameObject* o = entry.objectToToggle.get()) o->SetActive(!o->activeSelf());
  }
}

void EnableScopeImageIfSniperZoomed::ToggleZoom() { OnScopePressedEvent.Raise(true); }

void DisableScopeOnDisable::OnDisable() {
  const CounterTerroristGameManager* mission = CounterTerroristGameManager::instance.get();
  if (mission == nullptr) return;
  const GameObject* overlay = mission->gameplayUI.sniperScope.get();
  if (overlay != nullptr && overlay->activeInHierarchy()) EnableScopeImageIfSniperZoomed::ToggleZoom();
}

}  // namespace fieldops

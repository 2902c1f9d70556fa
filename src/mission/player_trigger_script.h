#pragma once
// PlayerTriggerScript: on the player object; what happens when the player's trigger volume meets
// something. For the same collider, in this order:
// - a drop (on the collider's object or a parent): ammunition fills the magazine of the weapon in
//   hand, health heals 50, coins add 10 to the profile at once; each raises
//   OnEnemyDeathObjectPickupEvent with the amount given; then the pickup sound plays and the drop
//   goes back to its pool;
// - a dropped gun: the kit gives it to the player, it goes into the hand through the secondary
//   weapon button, and OnWeaponPickedEvent carries its slot;
// - the kit's own health pickup: the kit uses it on the player.

#include "core/game_events.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerCharacter;
class PlayerWeapons;
class WeaponSelection;

class PlayerTriggerScript : public Component {
 public:
  static inline Event<int>& OnWeaponPickedEvent = GameEvents::OnWeaponPickedEvent;
  static inline Event<EnemyDeathPickupType, int>& OnEnemyDeathObjectPickupEvent =
      GameEvents::OnEnemyDeathObjectPickupEvent;

  static constexpr int kHealthPerDrop = 50;
  static constexpr int kCoinsPerDrop = 10;

  /// Authored: the weapon buttons a picked-up gun goes through.
  Ref<WeaponSelection> weaponSelection;
  /// Found in the scene on the first frame.
  Ref<PlayerWeapons> weaponSwitcher;
  /// Found on the same object on the first frame.
  Ref<PlayerCharacter> playerCharacter;

  PlayerTriggerScript() = default;
  PlayerTriggerScript(const PlayerTriggerScript&) = default;

 protected:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void CollectDrop(class EnemyPickup& drop);
};

}  // namespace fieldops

#pragma once
// The sniper scope overlay.
//
// EnableScopeImageIfSniperZoomed watches the player's zoom flag and flips a list of objects (the
// scope image among them) when the player starts and when it stops aiming. Zooming in or out with
// a scoped weapon in hand (slot 3 or 12) flips the list; with any other weapon the list is flipped
// only while its first object shows, which brings a scope left up by a weapon switch back down.
// The objects are only ever flipped, so their states relative to each other stay as authored.
//
// DisableScopeOnDisable announces a scope release when its object is deactivated while the
// overlay is up.

#include <vector>

#include "core/game_events.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerCharacter;
class PlayerWeapons;

struct ObjectsToToggle {
  Ref<GameObject> objectToToggle;
};

class EnableScopeImageIfSniperZoomed : public Component {
 public:
  static inline Event<bool>& OnScopePressedEvent = GameEvents::OnScopePressedEvent;
  /// The two scoped weapons.
  static constexpr int kScopedSlotA = 3;
  static constexpr int kScopedSlotB = 12;

  /// Found in the scene on the first frame.
  Ref<PlayerCharacter> playerCharacter;
  /// Authored: the objects flipped when zooming; the first one's state matters.
  std::vector<ObjectsToToggle> objectsToToggleList;
  /// Found in the scene on the first frame.
  Ref<PlayerWeapons> weapons;
  /// The zoom state last acted on.
  bool zoomed = false;

  /// Flips the listed objects when `enableImage` and a scoped weapon is in hand or the first
  /// listed object shows; nothing otherwise.
  void UpdateScopeImage(bool enableImage);
  /// Raises OnScopePressedEvent with true.
  static void ToggleZoom();

  EnableScopeImageIfSniperZoomed() = default;
  EnableScopeImageIfSniperZoomed(const EnableScopeImageIfSniperZoomed&) = default;

 protected:
  void Start() override;
  void Update() override;
};

class DisableScopeOnDisable : public Component {
 public:
  DisableScopeOnDisable() = default;
  DisableScopeOnDisable(const DisableScopeOnDisable&) = default;

 protected:
  void OnDisable() override;
};

}  // namespace fieldops

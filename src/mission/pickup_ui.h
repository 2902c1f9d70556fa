#pragma once
// PickupUI: the widgets of the pickup notices, a plain record held by PickupUIScript, which shows
// one notice per collected drop: the kind's icon and a text made of the kind's name and "+" and
// the amount ("HEALTH+50"), or "FULL!" when nothing was given ("AMMOFULL!").

#include <span>
#include <string_view>
#include <vector>

#include "core/game_events.h"
#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"
#include "engine/objects/transform.h"

namespace fieldops {

class PickUpUIItem;

struct PickupUI {
  /// The icon of each drop kind, indexed by EnemyDeathPickupType.
  std::vector<Ref<Sprite>> pickUpSprites;
  /// Where the notices are placed on screen.
  Ref<Transform> pickupUIParent;
  /// The notice template.
  Ref<PickUpUIItem> pickupUITemplate;

  /// Shows a notice from "PickupsPool". Returns it, or null when there is no template or pool,
  /// or the pool has no notice left to hand out.
  PickUpUIItem* EnablePickup(EnemyDeathPickupType type, int amount) const;

  /// The notice's text for a kind and an amount, written into `buffer` (at least 32 bytes).
  static std::string_view NoticeText(EnemyDeathPickupType type, int amount, std::span<char> buffer);
  /// "COINS", "HEALTH", "AMMO" or "NONE".
  static std::string_view TypeName(EnemyDeathPickupType type);
};

}  // namespace fieldops

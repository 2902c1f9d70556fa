#pragma once
// PickUpUIItem: the short notice shown for a collected drop ("COINS+10"), an icon and a text. The
// notices come from "PickupsPool" and each one goes back there by itself `displayTime` seconds
// after it was shown, so a long mission with many pickups never runs the pool dry.

#include <string_view>

#include "engine/objects/component.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"
#include "engine/appearance/sprite.h"
#include "engine/widgets/text.h"

namespace fieldops {

class PickUpUIItem : public Component {
 public:
  Ref<Image> pickupImage;
  Ref<Text> pickupText;
  /// Seconds of game time the notice stays on screen.
  float displayTime = 1.5f;

  /// Shows `picture` (none when null) and `text`.
  void EnablePickupUI(Sprite* picture, std::string_view text);
  /// Takes the notice off the screen, back to its pool.
  void Dismiss();

  PickUpUIItem() = default;
  PickUpUIItem(const PickUpUIItem&) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr const char* kDismissCall = "Dismiss";
};

}  // namespace fieldops

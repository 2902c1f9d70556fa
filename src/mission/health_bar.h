#pragma once
// HealthImage: the health bar. Every frame its filled image shows the health the kit's health
// display shows (which counts toward the hit points) over the player's maximum, so bar and number
// always agree.

#include "engine/objects/component.h"
#include "engine/widgets/image.h"
#include "engine/objects/object.h"

namespace fieldops {

class HealthText;
class PlayerCharacter;

class HealthImage : public Component {
 public:
  /// Authored: the kit's health display.
  Ref<HealthText> healthText;
  /// The filled image on the same object, taken on the first frame.
  Ref<Image> healthImage;
  /// Found in the scene on the first frame.
  Ref<PlayerCharacter> playerCharacter;

  HealthImage() = default;
  HealthImage(const HealthImage&) = default;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace fieldops

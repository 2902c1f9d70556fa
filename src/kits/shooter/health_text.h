#pragma once
// HealthText: the player's health as the screen shows it. The shown value (`healthGui`) follows
// the player's hit points, counting toward them at `countSpeed` points per second (at once when 0),
// and is written as a whole number into the text widget when there is one. The health bar reads
// the shown value, so bar and number always agree.

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class PlayerCharacter;
class Text;

class HealthText : public Component {
 public:
  /// Found in the scene on the first frame when empty.
  Ref<PlayerCharacter> playerCharacter;
  /// Optional number widget.
  Ref<Text> text;
  /// Points per second the shown value moves; 0 or less shows the hit points at once.
  float countSpeed = 0.0f;
  /// The shown health.
  float healthGui = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  int written_ = -1;
};

}  // namespace fieldops

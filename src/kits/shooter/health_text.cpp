/*
 * Moves a displayed health value toward the player's hit points each frame and passes it to the
 * text widget as a whole number. Start sets the value to the current hit points, so the display
 * does not count up from zero.
 */
#include "kits/shooter/health_text.h"

#include <charconv>
#include <string_view>

#include "engine/widgets/text.h"
#include "engine/time/time.h"
#include "kits/shooter/player_character.h"

namespace fieldops {

void HealthText::Start() {
  if (!playerCharacter) playerCharacter = Object::FindObjectOfType<PlayerCharacter>();
  if (PlayerCharacter* p = playerCharacter.get()) healthGui = p->hitPoints;
}

void HealthText::Update() {
  PlayerCharacter* p = playerCharacter.get();
  if (p == nullptr) return;
  const float target = Mathf::Max(p->hitPoints, 0.0f);
  healthGui = countSpeed > 0.0f ? Mathf::MoveTowards(healthGui, target, countSpeed * Time::deltaTime())
                                : target;
  if (Text* t = text.get()) {
    // Rounds up, so 0.2 points left still shows 1 and not 0. The widget is written only when the
    // whole number changes.
    const int shown = Mathf::CeilToInt(healthGui);
    if (shown != written_) {
      t->SetNumber(shown);
      written_ = shown;
    }
  }
}

}  // namespace fieldops

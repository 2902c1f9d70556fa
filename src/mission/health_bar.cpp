/*
 * Turns the displayed health into a fill fraction each frame, from references looked up once at
 * Start.
 */
#include "mission/health_bar.h"

#include "engine/objects/game_object.h"
#include "kits/shooter/health_text.h"
#include "kits/shooter/player_character.h"

namespace fieldops {

void HealthImage::Start() {
  healthImage = GetComponent<Image>();
  playerCharacter = Object::FindObjectOfType<PlayerCharacter>();
}

void HealthImage::Update() {
  Image* bar = healthImage.get();
  const HealthText* shown = healthText.get();
  const PlayerCharacter* player = playerCharacter.get();
  // While a reference is missing the bar keeps its last fill; the lookups are not repeated.
  if (bar == nullptr || shown == nullptr || player == nullptr) return;
  bar->SetFillAmount(shown->healthGui / player->maximumHitPoints);
}

}  // namespace fieldops

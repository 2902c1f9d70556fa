// "Gameplay": the mission.

#include "content/game_content.h"
#include "content/scene_builders.h"

namespace fieldops {

void BuildGameplayScene(GameContent& content) { (void)content; }

}  // namespace fieldops

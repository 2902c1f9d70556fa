#pragma once
// WaveSpawnerUI: the next-wave widgets, a plain record held by the wave spawner. The panel shows
// during the three seconds before a further wave, with the whole seconds left counting down, and
// its button starts the wave at once; it is hidden whenever a wave spawns.

#include "engine/widgets/button.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

struct WaveSpawnerUI {
  Ref<GameObject> nextWaveUIParent;
  Ref<Text> remainingSecondsBeforeNextWaveText;
  Ref<Button> skipWaveButton;
};

}  // namespace fieldops

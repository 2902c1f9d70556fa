/*
 * Switches off the listed player widgets in one pass, skipping empty references.
 */
#include "mission/gameplay_ui.h"

namespace fieldops {

void GameplayUI::DisablePlayerRelatedObjects() const {
  for (const Ref<GameObject>& object : playerRelatedObjects) {
    if (GameObject* o = object.get()) o->SetActive(false);
  }
}

}  // namespace fieldops

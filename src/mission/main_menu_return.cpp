#include "mission/main_menu_return.h"

// The front end is a lower layer built alongside the mission; until its main menu exists there
// is no menu to steer.
#if __has_include("frontend/main_menu_manager.h")
#include "frontend/main_menu_manager.h"
#define FIELDOPS_HAS_MAIN_MENU 1
#else
#define FIELDOPS_HAS_MAIN_MENU 0
#endif

namespace fieldops {

void RequestMainMenuOnSectionMap() {
#if FIELDOPS_HAS_MAIN_MENU
  MainMenuManager::modeSelection = true;
#endif
}

bool MainMenuOnSectionMapRequested() {
#if FIELDOPS_HAS_MAIN_MENU
  return MainMenuManager::modeSelection;
#else
  return false;
#endif
}

}  // namespace fieldops

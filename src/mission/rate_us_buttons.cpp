// The rate-us question shown instead of the complete screen from the third level of a section on,
// until the player has chosen to rate.

#include "core/global_strings_container.h"
#include "engine/application.h"
#include "engine/storage/preference_store.h"
#include "mission/counter_terrorist_game_manager.h"
#include "util/screen_objects.h"

namespace fieldops {

void CounterTerroristGameManager::RateYesButton() {
  PreferenceStore::SetInt(GlobalStringsContainer::RATEUS_PREF, 1);
  PreferenceStore::Save();
  Application::OpenURL(GlobalStringsContainer::RATEUS);
  screen::SetShown(gameplayUI.rateUsPanel, false);
  // The whole completion step again; with "GameRated" set it now shows the complete screen.
  LevelComplete();
}

void CounterTerroristGameManager::RateNoButton() {
  screen::SetShown(gameplayUI.rateUsPanel, false);
  ShowCompleteScreen();
}

}  // namespace fieldops

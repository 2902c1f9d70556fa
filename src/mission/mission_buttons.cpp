// The mission screen's button dispatcher, its wiring, and the in-mission buttons: pause, resume
// and the auto-fire switch.

#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "kits/ads/ad_service.h"
#include "mission/counter_terrorist_game_manager.h"
#include "services/ads_helper.h"
#include "util/screen_objects.h"

namespace fieldops {

namespace {

// The listener keeps the name as a bare pointer, so it must outlive the button's listener; the
// string literals passed by WireButtons do. An empty reference is skipped.
void Wire(CounterTerroristGameManager& manager, const Ref<Button>& button, const char* name) {
  if (Button* b = button.get()) {
    b->onClick.AddListener(&manager, [&manager, name] { manager.ButtonClicked(name); });
  }
}

void Wire(CounterTerroristGameManager& manager, const std::vector<Ref<Button>>& buttons,
          const char* name) {
  for (const Ref<Button>& button : buttons) Wire(manager, button, name);
}

}  // namespace

// Each name here must match a branch of ButtonClicked letter for letter. Nothing records that the
// wiring has been done, so it belongs in setup that runs once per manager.
void CounterTerroristGameManager::WireButtons() {
  Wire(*this, gameplayUI.restartButtons, "Restart");
  Wire(*this, gameplayUI.homeButtons, "Home");
  Wire(*this, gameplayUI.pauseButton, "Pause");
  Wire(*this, gameplayUI.resumeButton, "Resume");
  Wire(*this, gameplayUI.nextLevelButton, "Next");
  Wire(*this, gameplayUI.rateUsYesButton, "RateYes");
  Wire(*this, gameplayUI.rateUsNoButton, "RateNo");
  Wire(*this, gameplayUI.autoFireEnableDisable, "AutoFire");
  Wire(*this, gameplayUI.nextMode, "ModeChange");
  Wire(*this, gameplayUI.nextLevel, "Close");
  Wire(*this, gameplayUI.doubleCoinsButton, "DoubleCoins");
}

// Names are compared by content and case, and one that matches no branch is ignored without a
// message. A new button therefore needs both a Wire call and a branch here.
void CounterTerroristGameManager::ButtonClicked(std::string_view buttonName) {
  if (buttonName == "Pause") {
    PauseButton();
  } else if (buttonName == "Resume") {
    // Resume is the counterpart of PauseButton: the same PauseGame call with the opposite flag,
    // and no ad request.
    PauseGame(false);
  } else if (buttonName == "AutoFire") {
    AutoFireButton();
  } else if (buttonName == "Restart") {
    // The game manager's record is unchanged, so the same level is played again.
    SceneManager::LoadScene(GlobalStringsContainer::GAMEPLAY);
  } else if (buttonName == "Home") {
    SceneManager::LoadScene(GlobalStringsContainer::MAINMENU);
  } else if (buttonName == "ModeChange") {
    ModeChangeButton();
  } else if (buttonName == "Close") {
    SceneManager::LoadScene(GlobalStringsContainer::LOADINGSCENENAME);
  } else if (buttonName == "Next") {
    NextLevelButton();
  } else if (buttonName == "RateYes") {
    RateYesButton();
  } else if (buttonName == "RateNo") {
    RateNoButton();
  } else if (buttonName == "DoubleCoins") {
    DoubleCoinsButton();
  }
}

// The interstitial is requested before the game is paused, and its outcome is not looked at: the
// pause follows whether or not an ad appears.
void CounterTerroristGameManager::PauseButton() {
  ads::ShowInterstitial(ads::kPauseInterstitial);
  Debug::Log("Game Pause Ad");
  PauseGame(true);
}

void CounterTerroristGameManager::AutoFireButton() {
  GlobalGameManager* game = GlobalGameManager::instance.get();
  if (game == nullptr) return;
  // The flag is flipped first because the check mark and the stored preference both read the new
  // value: going from off to on shows the mark and stores 1, going back hides it and stores 0.
  // Without a game manager none of the three changes, so they stay in agreement.
  game->isAutoFiringEnabled = !game->isAutoFiringEnabled;
  screen::SetShown(gameplayUI.autoFireCheck, game->isAutoFiringEnabled);
  PreferenceStore::SetInt(GlobalStringsContainer::AUTOFIRE_PREF, game->isAutoFiringEnabled ? 1 : 0);
}

}  // namespace fieldops

/*
 * Drives the menu as a set of screens that are shown and hidden, with no separate variable for the
 * current step: the handlers ask which objects are showing and decide from that. Start wires the
 * buttons to names, and ButtonClicked turns a name into a handler. The choice of section and level
 * is not handled here; the level selection records it before the last step loads the loading
 * scene. Coins come from the profile and are written out at start-up and after a reward.
 */
#include "frontend/main_menu_manager.h"

#include <string>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "core/global_strings_container.h"
#include "engine/application.h"
#include "engine/debug.h"
#include "engine/storage/preference_store.h"
#include "engine/objects/scene_manager.h"
#include "frontend/level_selection_manager.h"
#include "frontend/screen_helpers.h"
#include "kits/ads/ad_service.h"
#include "services/ads_helper.h"
#include "services/audio_manager.h"
#include "services/kestrel_ads_handler.h"
#include "services/tarn_analytics_manager.h"

namespace fieldops {

namespace {

using Strings = GlobalStringsContainer;


}  // namespace

// The subscription lasts only while the component is enabled; OnDisable removes the same pair of
// object and method, so the static event does not keep calling a menu that is gone or add a reward
// twice after re-enabling.
void MainMenuManager::OnEnable() {
  AdService::OnRewardedVideoCompletedEvent.Add(this, &MainMenuManager::AddToCoins);
}

void MainMenuManager::OnDisable() {
  AdService::OnRewardedVideoCompletedEvent.Remove(this, &MainMenuManager::AddToCoins);
}

void MainMenuManager::Start() { InitMainMenu(); }

void MainMenuManager::WireButton(const Ref<Button>& button, std::string_view buttonName) {
  if (Button* b = button.get()) {
    // The listener outlives this call, so it stores its own std::string copy; a captured
    // string_view would depend on the caller's characters staying alive.
    b->onClick.AddListener(this, [this, name = std::string(buttonName)] { ButtonClicked(name); });
  }
}

// Adds listeners to the buttons, so a second run on the same menu would wire them again.
void MainMenuManager::InitMainMenu() {
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Stop(Strings::GamePlayMusic);
    // Music already playing (coming back from another menu scene) is not restarted.
    if (!audio->isThisSoundPlaying(Strings::MainMenuMusic)) audio->Play(Strings::MainMenuMusic);
  }

  if (AdService* ads = AdService::Instance()) {
    if (KestrelAdsHandler* handler = KestrelAdsHandler::Instance()) {
      handler->ShowTopBanner(Strings::TOPSIMPLEBANNERINDEX);
    }
    ads->LoadRewardedVideo(Strings::REWARDEDVIDEOINDEX);
  }

  // Once per installation, not once per visit.
  if (PreferenceStore::GetInt(Strings::MAINMENULOADEDPREF, 0) == 0) {
    // The flag is set and saved right after the report, so a later visit or start finds 1 and
    // skips it.
    TarnAnalyticsManager::reportGeneralEvent("MM_Screen");
    PreferenceStore::SetInt(Strings::MAINMENULOADEDPREF, 1);
    PreferenceStore::Save();
  }

  for (const Ref<Button>& button : mainMenuUi.mainMenuPlayButtons) WireButton(button, "MainMenuPlay");
  WireButton(mainMenuUi.levelsBackButton, "LevelBack");
  for (const Ref<Button>& button : mainMenuUi.moreAppButtons) WireButton(button, "MoreApps");
  for (const Ref<Button>& button : mainMenuUi.rewardedVideoButtons) WireButton(button, "WatchVideo");
  for (const Ref<Button>& button : mainMenuUi.rateUsButtons) WireButton(button, "RateUs");
  WireButton(mainMenuUi.consentButton, "OpenConsent");
  WireButton(mainMenuUi.btnWeaponBack, "WeaponsBack");

  RefreshCoins();

  // Back from a mission through its section switch: straight to the map.
  if (modeSelection) {
    // Uses the same path as a named button. The flag is static and survives scene changes, so it
    // is cleared here; otherwise the next ordinary visit would open on the map too.
    ButtonClicked("LoadMaps");
    modeSelection = false;
  }
}

// The names must match those given in InitMainMenu letter for letter, since a misspelt one falls
// through without a message.
void MainMenuManager::ButtonClicked(std::string_view buttonName) {
  if (buttonName == "MainMenuPlay") {
    MainMenuPlay();
  } else if (buttonName == "LoadMaps") {
    LoadMaps();
  } else if (buttonName == "WeaponSelection") {
    WeaponSelection();
  } else if (buttonName == "WeaponsBack") {
    WeaponsBack();
  } else if (buttonName == "LevelBack") {
    LevelBack();
  } else if (buttonName == "RateUs") {
    Application::OpenURL(Strings::RATEUS);
  } else if (buttonName == "MoreApps") {
    Application::OpenURL(Strings::MOREAPPS);
  } else if (buttonName == "OpenConsent") {
    Application::OpenURL(Strings::PRIVACYPOLICYLINK);
  } else if (buttonName == "WatchVideo") {
    WatchVideo();
  }
}

void MainMenuManager::ShowWeaponSelection(bool shown) {
  for (const Ref<GameObject>& object : mainMenuUi.weaponSelectionUI) screen::SetShown(object, shown);
}

// The first matching screen decides, and the else chain limits one press to one step, even though
// a branch shows the very screen the next branch tests for. The weapon screen is recognised by its
// back button.
void MainMenuManager::MainMenuPlay() {
  MainMenuUI& ui = mainMenuUi;
  if (screen::IsShowing(ui.mainMenu)) {
    screen::SetShown(ui.mainMenu, false);
    screen::SetShown(ui.exitPanelParent, false);
    ShowWeaponSelection(true);
    screen::SetShown(ui.wsCpIcon, true);
    ads::ShowLoggedInterstitial(ads::kWeaponSelectionInterstitial);
    TarnAnalyticsManager::reportGeneralEvent("WS_Screen");
  } else if (screen::IsShowing(ui.btnWeaponBack)) {
    ShowWeaponSelection(false);
    screen::SetShown(ui.levelSelection, true);
    ads::ShowLoggedInterstitial(ads::kMapInterstitial);
    TarnAnalyticsManager::reportGeneralEvent("MS_Screen");
  } else if (screen::IsShowing(ui.levelSelection)) {
    // The map and the level list are both parts of levelSelection, so they are told apart here:
    // the map leads to the list, the list to the loading scene.
    if (screen::IsShowing(ui.levelMapUI)) {
      screen::SetShown(ui.levelMapUI, false);
      ads::ShowLoggedInterstitial(ads::kLevelListInterstitial);
      screen::SetShown(ui.levelSelectionUI, true);
      TarnAnalyticsManager::reportGeneralEvent("LS_Screen");
      if (LevelSelectionManager* levels = ui.levelSelectionScript.get()) {
        // Runs on each move from map to list, so the row follows a section chosen on the map in
        // the meantime.
        levels->UpdateLevelSelectionScrollValue();
      }
    } else if (screen::IsShowing(ui.levelSelectionUI)) {
      // The chosen level is whatever the level selection wrote into the game manager.
      SceneManager::LoadScene(Strings::LOADINGSCENENAME);
    }
  }
}

// Reaches the map without passing through the weapon screen, and unlike the step in MainMenuPlay
// it requests no interstitial.
void MainMenuManager::LoadMaps() {
  ShowWeaponSelection(false);
  TarnAnalyticsManager::reportGeneralEvent("MS_Screen");
  if (screen::IsShowing(mainMenuUi.mainMenu)) screen::SetShown(mainMenuUi.mainMenu, false);
  screen::SetShown(mainMenuUi.levelSelection, true);
}

// Can be entered from the main menu or from the level selection; whichever is showing is hidden
// first.
void MainMenuManager::WeaponSelection() {
  if (screen::IsShowing(mainMenuUi.mainMenu)) {
    screen::SetShown(mainMenuUi.mainMenu, false);
  } else if (screen::IsShowing(mainMenuUi.levelSelection)) {
    screen::SetShown(mainMenuUi.levelSelection, false);
  }
  ShowWeaponSelection(true);
}

void MainMenuManager::WeaponsBack() {
  MainMenuUI& ui = mainMenuUi;
  if (!screen::IsShowing(ui.mainMenu)) {
    screen::SetShown(ui.mainMenu, true);
    screen::SetShown(ui.mmCpIcon, true);
    screen::SetShown(ui.exitPanelParent, true);
    ShowWeaponSelection(false);
  }
  if (screen::IsShowing(ui.btnWeaponBack)) {
    screen::SetShown(ui.btnWeaponBack, false);
    // Brings back the play buttons when the weapon screen's back button was still showing.
    for (const Ref<Button>& button : ui.mainMenuPlayButtons) screen::SetShown(button, true);
  }
}

// Goes back one step: from the level list to the map inside the same screen, and otherwise from
// the level selection to the weapons.
void MainMenuManager::LevelBack() {
  MainMenuUI& ui = mainMenuUi;
  if (screen::IsShowing(ui.levelSelectionUI)) {
    screen::SetShown(ui.levelSelectionUI, false);
    screen::SetShown(ui.levelMapUI, true);
  } else {
    screen::SetShown(ui.levelSelection, false);
    ShowWeaponSelection(true);
  }
}

void MainMenuManager::WatchVideo() {
  ads::ShowRewardedVideoIfReady();
}

void MainMenuManager::RefreshCoins() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr) return;
  screen::SetText(mainMenuUi.coinsText, std::to_string(profile->GetCurrentCoins()));
}

// Called by the ad service's completion event. The text is rewritten at once, so 1200 coins become
// 1700 on screen; without a profile nothing is added.
void MainMenuManager::AddToCoins() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  if (profile == nullptr) return;
  profile->AddToCoins(kRewardedVideoCoins);
  RefreshCoins();
}

}  // namespace fieldops

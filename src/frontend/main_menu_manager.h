#pragma once
// MainMenuManager: the controller of the main menu scene, which holds every screen between two
// missions. It switches the screens, keeps the coin display current, starts the menu music,
// requests the menu's ads, reports screen changes to analytics and finally loads the loading
// scene that starts a mission.
//
// The forward path is main menu -> weapon selection -> map -> level list -> "Loading"; each step
// is the same "MainMenuPlay" action, whose effect depends on which screen is showing. Every menu
// button goes through ButtonClicked with its name.
//
// Ads are optional: each call to the ad service is skipped when none exists (a build or a test
// without one plays the same).

#include <string_view>

#include "core/core_views.h"
#include "engine/objects/component.h"
#include "frontend/main_menu_ui.h"

namespace fieldops {

class MainMenuManager final : public Component, public ICoinDisplay {
 public:
  /// Coins for one rewarded video watched to the end.
  static constexpr int kRewardedVideoCoins = 500;

  /// When set, the menu opens on the section map instead of the main menu screen; set by the
  /// mission's "ModeChange" button and cleared once used.
  static inline bool modeSelection = false;

  MainMenuUI mainMenuUi;

  /// The start-up of the menu; runs once, on the first frame.
  void InitMainMenu();
  /// The single entry for every menu button; an unknown name does nothing.
  void ButtonClicked(std::string_view buttonName);
  /// Writes the profile's coins into the coin text.
  void RefreshCoins() override;
  /// The reward for a completed rewarded video.
  void AddToCoins();

  MainMenuManager() = default;
  MainMenuManager(const MainMenuManager& other) = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void MainMenuPlay();
  void LoadMaps();
  void WeaponSelection();
  void WeaponsBack();
  void LevelBack();
  void WatchVideo();
  void ShowWeaponSelection(bool shown);
  void WireButton(const Ref<Button>& button, std::string_view buttonName);
};

}  // namespace fieldops

#pragma once
// MainMenuUI: the authored widgets and screens of the main menu scene, held by its controller.
// Which screen is current is never stored: the controller asks these objects whether they show.

#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops {

class LevelSelectionManager;

struct MainMenuUI {
  /// Not wired by the controller.
  Ref<Button> mapsButton;
  /// Sends "LevelBack".
  Ref<Button> levelsBackButton;
  /// Sends "OpenConsent".
  Ref<Button> consentButton;
  /// Not wired by the controller.
  Ref<Button> btnWeaponSelection;
  /// Sends "WeaponsBack"; its object showing means the weapon selection is up.
  Ref<Button> btnWeaponBack;
  /// Each sends "MainMenuPlay".
  std::vector<Ref<Button>> mainMenuPlayButtons;
  /// Each sends "MoreApps".
  std::vector<Ref<Button>> moreAppButtons;
  /// Each sends "RateUs".
  std::vector<Ref<Button>> rateUsButtons;
  /// Each sends "WatchVideo".
  std::vector<Ref<Button>> rewardedVideoButtons;
  /// The main menu screen.
  Ref<GameObject> mainMenu;
  /// The level selection screen: the map and the level list.
  Ref<GameObject> levelSelection;
  /// The map layer and the level list layer; their objects are shown and hidden.
  Ref<CanvasGroup> levelMapUI;
  Ref<CanvasGroup> levelSelectionUI;
  /// Not switched by the controller.
  Ref<GameObject> topBar;
  Ref<GameObject> bottomBar;
  Ref<GameObject> settingsPanel;
  Ref<GameObject> consentUI;
  /// Parent of the exit confirmation: hidden when the menu moves on, shown again on the way back.
  Ref<GameObject> exitPanelParent;
  /// Not switched by the flows of the controller.
  Ref<GameObject> weaponModelsParent;
  /// Icons shown with the main menu and with the weapon selection.
  Ref<GameObject> mmCpIcon;
  Ref<GameObject> wsCpIcon;
  /// Together the weapon selection screen; always shown or hidden as a whole, in this order.
  std::vector<Ref<GameObject>> weaponSelectionUI;
  /// The player's coins.
  Ref<Text> coinsText;
  /// The level selection controller; may be absent.
  Ref<LevelSelectionManager> levelSelectionScript;
};

}  // namespace fieldops

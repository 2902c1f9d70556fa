#pragma once
// GameplayUI: the mission screen's widget bundle, a plain record of authored references held by
// the mission manager. Every reference is optional: an empty one is skipped wherever it is used.

#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"
#include "engine/widgets/toggle.h"
#include "kits/input/touch_button.h"
#include "kits/minimap/off_screen_indicator.h"
#include "mission/weapon_selection_fwd.h"

namespace fieldops {

struct GameplayUI {
  /// Enemies still to kill in the current wave.
  Ref<Text> totalEnemiesText;
  /// The level's time figure, written once at start.
  Ref<Text> remainingTimeText;
  /// The double-coins offer of the end screens.
  Ref<Text> extraCoinsText;
  /// The new-section announcement.
  Ref<Text> modeUnlockDescription;
  /// End-screen figures (one text per end screen).
  std::vector<Ref<Text>> totalKillsTexts;
  std::vector<Ref<Text>> totalHeadShotTexts;
  std::vector<Ref<Text>> timeTakenToCompleteLevelTexts;
  std::vector<Ref<Text>> totalCoinsTexts;
  /// Buttons, each wired to the mission manager's ButtonClicked with its name.
  std::vector<Ref<Button>> restartButtons;  // "Restart"
  std::vector<Ref<Button>> homeButtons;     // "Home"
  std::vector<Ref<Button>> doubleCoinsButton;  // "DoubleCoins"
  Ref<Button> resumeButton;           // "Resume"
  Ref<Button> pauseButton;            // "Pause"
  Ref<Button> nextLevelButton;        // "Next"
  Ref<Button> rateUsYesButton;        // "RateYes"
  Ref<Button> rateUsNoButton;         // "RateNo"
  Ref<Button> autoFireEnableDisable;  // "AutoFire"
  Ref<Button> nextMode;               // "ModeChange", on the announcement popup
  Ref<Button> nextLevel;              // "Close", on the announcement popup
  /// The touch-input kit's grenade control; nothing here acts on it.
  Ref<TouchButton> grenadeButton;
  /// Opens the weapon inventory (the loadout's).
  Ref<Toggle> inventoryToggle;
  /// Shown while auto-fire is on.
  Ref<GameObject> autoFireCheck;
  Ref<GameObject> pausePanel;
  Ref<GameObject> levelCompletePanel;
  Ref<GameObject> levelFailedPanel;
  Ref<GameObject> weaponInventory;
  Ref<GameObject> rateUsPanel;
  Ref<GameObject> modeUnlockPopup;
  Ref<GameObject> sniperScope;
  /// Controls and widgets hidden when the mission fails.
  std::vector<Ref<GameObject>> playerRelatedObjects;
  /// The double-coins offers, hidden at completion when no rewarded video is ready.
  std::vector<Ref<GameObject>> doubleCoinsPanels;
  Ref<GameObject> headShotUI;
  Ref<GameObject> testingUI;
  /// In-mission layers switched off when the complete screen shows.
  std::vector<Ref<Canvas>> canvasesToDisableOnLevelComplete;
  /// The in-mission loadout (see mission/weapon_selection_fwd.h).
  Ref<WeaponSelection> weaponSelection;
  /// Marks enemies outside the view; the shooter kit removes a returned body's mark through it.
  Ref<OffScreenIndicator> offScreenIndicator;

  /// Hides every entry of playerRelatedObjects that is set.
  void DisablePlayerRelatedObjects() const;
};

}  // namespace fieldops

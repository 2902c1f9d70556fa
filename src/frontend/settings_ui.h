#pragma once
// SettingsUI: the authored widgets of the settings panel, held by its controller.

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/slider.h"
#include "engine/toggle.h"

namespace fieldops {

struct SettingsUI {
  /// The panel.
  Ref<GameObject> settingPanel;
  /// Opens the panel ("EnableSettings").
  Ref<Button> settingsButton;
  /// Closes the panel ("DisableSettings").
  Ref<Button> backToGameplayButton;
  /// Sound on/off.
  Ref<Toggle> soundsToggle;
  /// Sound volume, used directly as the master volume (0 silent, 1 full).
  Ref<Slider> soundSlider;
  /// Look sensitivity.
  Ref<Slider> sennsitivitySlider;
  /// Strafe speed.
  Ref<Slider> strafeSlider;
};

}  // namespace fieldops

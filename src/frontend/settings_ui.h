#pragma once
// SettingsUI: the authored widgets of the settings panel, held by its controller.

#include "engine/widgets/button.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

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

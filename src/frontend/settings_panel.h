#pragma once
// SettingsPanel: sound on/off, volume, look sensitivity and strafe speed, in the main menu and
// in the mission. Each change is applied at once (sound through the master volume, sensitivity
// and strafe through two game events the mission listens to) and stored in the profile's
// settings record, which is saved with the profile. Opening the panel pauses the game.

#include <string_view>

#include "core/codec/save_records.h"
#include "core/game_events.h"
#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "frontend/settings_ui.h"

namespace fieldops {

class SettingsPanel final : public Component {
 public:
  /// Authored: whether opening the panel stops game time.
  bool changeTimeScale = true;
  /// Raised with each new look sensitivity and strafe speed; the one game event of each kind.
  static inline Event<float>& OnSensitivityChangedEvent = GameEvents::OnSensitivityChangedEvent;
  static inline Event<float>& OnStrafeChangedEvent = GameEvents::OnStrafeChangedEvent;

  SettingsUI settingsUI;
  /// The profile's own settings record (not a copy), taken at start; empty without a game
  /// manager, and then nothing is stored.
  SettingsValues* settingValues = nullptr;

  /// Applies and shows the stored values, then wires the controls; runs on the first frame.
  void InitSettings();
  /// "EnableSettings" opens the panel, "DisableSettings" closes it; other names do nothing.
  void ButtonClicked(std::string_view buttonName);

  /// The change handlers of the toggle and the three sliders.
  void UpdateSoundStatus(bool isSoundOn);
  void UpdateSoundVolume(float newSoundValue);
  void UpdateSensitivity(float newSensitivity);
  void UpdateStrafe(float newStrafe);

  SettingsPanel() = default;
  SettingsPanel(const SettingsPanel& other) = default;

 protected:
  void Start() override;

 private:
  /// The profile's record when a game manager with a profile exists, else null. Looked up on
  /// each change, so a panel never writes into a profile that has gone.
  SettingsValues* Stored();
};

}  // namespace fieldops

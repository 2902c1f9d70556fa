#include "frontend/settings_panel.h"

#include <algorithm>
#include <limits>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/time/time.h"
#include "frontend/screen_helpers.h"

namespace fieldops {

void SettingsPanel::Start() { InitSettings(); }

SettingsValues* SettingsPanel::Stored() {
  GlobalGameDataAsset* profile = GlobalGameManager::Profile();
  settingValues = profile != nullptr ? &profile->settingsValues : nullptr;
  return settingValues;
}

void SettingsPanel::InitSettings() {
  // Without a profile the panel starts from the defaults and stores nothing.
  const SettingsValues* stored = Stored();
  SettingsValues values = stored != nullptr ? *stored : SettingsValues{};
  // A stored value outside its slider's range (a damaged or hand-edited profile) would be applied
  // as it is while the slider shows the clamped one: a strafe of 1000 throws the player metres
  // sideways. The sliders' ranges are the authored limits; the volume is a gain of 0 to 1.
  auto within = [](const Ref<Slider>& slider, float value, float lowest, float highest) {
    if (const Slider* s = slider.get()) {
      lowest = s->minValue();
      highest = s->maxValue();
    }
    return std::clamp(value, lowest, highest);
  };
  constexpr float kUnbounded = std::numeric_limits<float>::max();
  values.soundVolume = within(settingsUI.soundSlider, values.soundVolume, 0.0f, 1.0f);
  values.sensitivityValue = within(settingsUI.sennsitivitySlider, values.sensitivityValue, -kUnbounded, kUnbounded);
  values.strafeValue = within(settingsUI.strafeSlider, values.strafeValue, -kUnbounded, kUnbounded);

  // The volume after the on/off flag, so the master volume ends at the stored volume. Nothing is
  // wired yet, so showing the values below does not call the handlers back.
  UpdateSoundStatus(values.soundOn);
  UpdateSoundVolume(values.soundVolume);
  UpdateSensitivity(values.sensitivityValue);
  UpdateStrafe(values.strafeValue);

  if (Toggle* toggle = settingsUI.soundsToggle.get()) toggle->SetIsOn(values.soundOn);
  if (Slider* slider = settingsUI.soundSlider.get()) slider->SetValue(values.soundVolume);
  if (Slider* slider = settingsUI.sennsitivitySlider.get()) slider->SetValue(values.sensitivityValue);
  if (Slider* slider = settingsUI.strafeSlider.get()) slider->SetValue(values.strafeValue);

  if (Button* button = settingsUI.settingsButton.get()) {
    button->onClick.AddListener(this, [this] { ButtonClicked("EnableSettings"); });
  }
  if (Button* button = settingsUI.backToGameplayButton.get()) {
    button->onClick.AddListener(this, [this] { ButtonClicked("DisableSettings"); });
  }
  if (Toggle* toggle = settingsUI.soundsToggle.get()) {
    toggle->onValueChanged.AddListener(this, &SettingsPanel::UpdateSoundStatus);
  }
  if (Slider* slider = settingsUI.soundSlider.get()) {
    slider->onValueChanged.AddListener(this, &SettingsPanel::UpdateSoundVolume);
  }
  if (Slider* slider = settingsUI.sennsitivitySlider.get()) {
    slider->onValueChanged.AddListener(this, &SettingsPanel::UpdateSensitivity);
  }
  if (Slider* slider = settingsUI.strafeSlider.get()) {
    slider->onValueChanged.AddListener(this, &SettingsPanel::UpdateStrafe);
  }
}

void SettingsPanel::ButtonClicked(std::string_view buttonName) {
  if (buttonName == "EnableSettings") {
    Time::SetTimeScale(changeTimeScale ? 0.0f : 1.0f);
    screen::SetShown(settingsUI.settingPanel, true);
  } else if (buttonName == "DisableSettings") {
    Time::SetTimeScale(1.0f);
    screen::SetShown(settingsUI.settingPanel, false);
  }
}

void SettingsPanel::UpdateSoundStatus(bool isSoundOn) {
  AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f);
  // Once wired, moving the slider stores the volume as well: switching sound off or on sets the
  // stored volume to 0 or 1, and the earlier position is not restored.
  if (Slider* slider = settingsUI.soundSlider.get()) slider->SetValue(AudioListener::volume());
  if (SettingsValues* stored = Stored()) stored->soundOn = isSoundOn;
}

void SettingsPanel::UpdateSoundVolume(float newSoundValue) {
  AudioListener::SetVolume(newSoundValue);
  if (SettingsValues* stored = Stored()) stored->soundVolume = newSoundValue;
}

void SettingsPanel::UpdateSensitivity(float newSensitivity) {
  OnSensitivityChangedEvent.Raise(newSensitivity);
  if (SettingsValues* stored = Stored()) stored->sensitivityValue = newSensitivity;
}

void SettingsPanel::UpdateStrafe(float newStrafe) {
  OnStrafeChangedEvent.Raise(newStrafe);
  if (SettingsValues* stored = Stored()) stored->strafeValue = newStrafe;
}

}  // namespace fieldops

/*
 * Checks how the settings screen carries values between the stored profile, its widgets and the
 * rest of the game. A test may first put values in the profile, then calls Build, which wires a
 * panel and runs one frame, and then presses or drags widgets. Results are read back from the
 * audio listener, the time scale, the profile and two recording vectors. Stored values have to be
 * set before Build, because the frame inside it is what applies them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/widgets/slider.h"
#include "engine/time/time.h"
#include "engine/widgets/toggle.h"
#include "frontend/settings_panel.h"
#include "frontend_test_support.h"

namespace fieldops::test {
namespace {

// The events take plain functions, which cannot reach a fixture's members, so the recorded values
// live here and are cleared for each fixture.
std::vector<float> sensitivities;
std::vector<float> strafes;
void OnSensitivity(float v) { sensitivities.push_back(v); }
void OnStrafe(float v) { strafes.push_back(v); }

class SettingsPanelTest : public GameFixture {
 protected:
  // The listener volume is static and would carry over between tests, so it is set to full here
  // and again in the destructor.
  SettingsPanelTest() {
    AudioListener::SetVolume(1.0f);
    sensitivities.clear();
    strafes.clear();
    GameEvents::OnSensitivityChangedEvent.Add(&OnSensitivity);
    GameEvents::OnStrafeChangedEvent.Add(&OnStrafe);
  }
  ~SettingsPanelTest() override { AudioListener::SetVolume(1.0f); }

  // The component and the open button sit outside the panel object, which starts inactive, so they
  // work while the panel is closed. All references are filled in before the frame at the end, in
  // which the component starts and reads them.
  void Build(bool changeTimeScale = true) {
    GameObject& canvas = GameObject::Create("Settings");
    GameObject& panelObject = GameObject::Create("Panel", &canvas.transform());
    panelObject.SetActive(false);
    panel = &canvas.AddComponent<SettingsPanel>();
    panel->changeTimeScale = changeTimeScale;
    SettingsUI& s = panel->settingsUI;
    s.settingPanel = &panelObject;
    s.settingsButton = &GameObject::Create("Open", &canvas.transform()).AddComponent<Button>();
    s.backToGameplayButton = &GameObject::Create("Close", &panelObject.transform()).AddComponent<Button>();
    s.soundsToggle = &GameObject::Create("Sound", &panelObject.transform()).AddComponent<Toggle>();
    s.soundSlider = &GameObject::Create("Volume", &panelObject.transform()).AddComponent<Slider>();
    Slider& sensitivity = GameObject::Create("Sensitivity", &panelObject.transform()).AddComponent<Slider>();
    // The slider maxima double as clamp limits: 5 for sensitivity here, 2 for strafe below.
    sensitivity.SetMaxValue(5.0f);
    s.sennsitivitySlider = &sensitivity;
    Slider& strafe = GameObject::Create("Strafe", &panelObject.transform()).AddComponent<Slider>();
    strafe.SetMaxValue(2.0f);
    s.strafeSlider = &strafe;
    ui = &s;
    engine.Step(kFrame);
  }

  SettingsValues& stored() { return profile.settingsValues; }

  SettingsPanel* panel = nullptr;
  SettingsUI* ui = nullptr;
};

TEST_F(SettingsPanelTest, SoundOffSilencesAndStoresAVolumeOfZeroAndOnRestoresFull) {
  stored().soundVolume = 0.6f;
  Build();
  ui->settingsButton->Press();
  ASSERT_FLOAT_EQ(AudioListener::volume(), 0.6f);

  struct Case {
    bool on;
    float volume;
  };
  // The first press switches sound off and gives 0; the second switches it on and gives 1.
  for (const Case c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
    ASSERT_TRUE(ui->soundsToggle->Press());
    EXPECT_EQ(ui->soundsToggle->isOn(), c.on);
    EXPECT_EQ(AudioListener::volume(), c.volume);
    EXPECT_EQ(ui->soundSlider->value(), c.volume);
    EXPECT_EQ(stored().soundVolume, c.volume) << "the earlier 0.6 is not restored";
    EXPECT_EQ(stored().soundOn, c.on);
  }
}

// The volume and the on flag are separate here: dragging to 0.3 changes what is heard and stored,
// but does not switch sound back on.
TEST_F(SettingsPanelTest, TheVolumeSliderIsHeardWhileSoundIsSwitchedOff) {
  stored().soundOn = false;
  stored().soundVolume = 0.0f;
  Build();
  ui->settingsButton->Press();
  ASSERT_TRUE(ui->soundSlider->Drag(0.3f));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(stored().soundVolume, 0.3f);
  EXPECT_FALSE(ui->soundsToggle->isOn());
  EXPECT_FALSE(stored().soundOn);
}

TEST_F(SettingsPanelTest, StartAppliesAndShowsTheStoredValues) {
  stored() = SettingsValues{false, 0.6f, 2.5f, 1.25f};
  Build();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
  EXPECT_FALSE(ui->soundsToggle->isOn());
  EXPECT_FLOAT_EQ(ui->soundSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(ui->sennsitivitySlider->value(), 2.5f);
  EXPECT_FLOAT_EQ(ui->strafeSlider->value(), 1.25f);
  EXPECT_EQ(sensitivities, std::vector<float>{2.5f}) << "once, with the stored value";
  EXPECT_EQ(strafes, std::vector<float>{1.25f});
  EXPECT_EQ(stored(), (SettingsValues{false, 0.6f, 2.5f, 1.25f})) << "showing them stores nothing new";
  // Compares addresses: the panel works on the profile's own values, so a change needs no copying
  // back.
  EXPECT_EQ(panel->settingValues, &profile.settingsValues);
}

// A stored sensitivity of 1000 is applied as 5 and -20 as 0, and the clamped value also replaces
// the stored one.
TEST_F(SettingsPanelTest, StoredValuesOutsideTheSlidersAreClampedWhereTheyAreRead) {
  struct Case {
    SettingsValues stored;
    SettingsValues applied;
  };
  for (const Case& c : {Case{{true, 7.0f, 1000.0f, 1000.0f}, {true, 1.0f, 5.0f, 2.0f}},
                        Case{{true, -3.0f, -20.0f, -1.0f}, {true, 0.0f, 0.0f, 0.0f}}}) {
    // The second round builds another panel in the same fixture, so the values raised by the first
    // have to go.
    sensitivities.clear();
    strafes.clear();
    stored() = c.stored;
    Build();
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.applied.soundVolume);
    EXPECT_EQ(sensitivities, std::vector<float>{c.applied.sensitivityValue});
    EXPECT_EQ(strafes, std::vector<float>{c.applied.strafeValue}) << "the mission moves at what the slider shows";
    EXPECT_FLOAT_EQ(ui->strafeSlider->value(), c.applied.strafeValue);
    EXPECT_EQ(stored(), c.applied);
  }
}

TEST_F(SettingsPanelTest, SlidersRaiseTheEventsAndStore) {
  Build();
  ui->settingsButton->Press();
  ASSERT_TRUE(ui->sennsitivitySlider->Drag(3.0f));
  ASSERT_TRUE(ui->strafeSlider->Drag(0.75f));
  // The first entry of each list was raised at start from the stored value; the second comes from
  // the drag.
  EXPECT_EQ(sensitivities, (std::vector<float>{1.5f, 3.0f}));
  EXPECT_EQ(strafes, (std::vector<float>{0.5f, 0.75f}));
  EXPECT_EQ(stored().sensitivityValue, 3.0f);
  EXPECT_EQ(stored().strafeValue, 0.75f);
  EXPECT_EQ(&SettingsPanel::OnSensitivityChangedEvent, &GameEvents::OnSensitivityChangedEvent);
}

struct TimeScaleCase {
  bool changeTimeScale;
  float before;
  float whileOpen;
};

class SettingsTimeScale : public SettingsPanelTest, public ::testing::WithParamInterface<TimeScaleCase> {};

// The scale is set after Build so that nothing in the start-up frame can alter it. Opening without
// the pause does not keep the old scale: 0.3 becomes 1.
TEST_P(SettingsTimeScale, OpeningPausesWhenAuthoredAndClosingAlwaysRunsAtOne) {
  Build(GetParam().changeTimeScale);
  Time::SetTimeScale(GetParam().before);
  ASSERT_TRUE(ui->settingsButton->Press());
  EXPECT_TRUE(ui->settingPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), GetParam().whileOpen);
  ASSERT_TRUE(ui->backToGameplayButton->Press());
  EXPECT_FALSE(ui->settingPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Panels, SettingsTimeScale,
                         ::testing::Values(TimeScaleCase{true, 1.0f, 0.0f}, TimeScaleCase{false, 0.3f, 1.0f},
                                           TimeScaleCase{true, 0.3f, 0.0f}));

TEST_F(SettingsPanelTest, WithoutAGameManagerTheControlsActButStoreNothing) {
  // The frame lets the destruction take effect before the panel is built, so the panel starts with
  // no manager to find.
  Object::Destroy(&manager->gameObject());
  engine.Step(kFrame);
  ASSERT_FALSE(GlobalGameManager::instance);
  // This is a copy, so the last check can tell whether the profile was touched.
  const SettingsValues before = stored();
  Build();
  EXPECT_EQ(panel->settingValues, nullptr);
  ui->settingsButton->Press();
  ASSERT_TRUE(ui->soundsToggle->Press());
  ASSERT_TRUE(ui->sennsitivitySlider->Drag(4.0f));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(sensitivities.back(), 4.0f);
  EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace fieldops::test

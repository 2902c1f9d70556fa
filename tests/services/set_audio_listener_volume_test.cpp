/*
 * Runs SetAudioListenerVolume for one frame and reads the master volume it leaves behind. The
 * parameterized cases hand it a profile through a GlobalGameManager, while the last test has no
 * manager at all. The master volume is reached through static calls, so both put 1.0 back when
 * they are done.
 */
#include <gtest/gtest.h>

#include "core/global_game_data_asset.h"
#include "core/global_game_manager.h"
#include "support/data_folder.h"
#include "engine/audio/audio_listener.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "services/set_audio_listener_volume.h"

namespace fieldops {
namespace {

struct VolumeCase {
  bool soundOn;
  float savedVolume;
  float masterBefore;
  float expected;
};

class SetAudioListenerVolumeTest : public ::testing::TestWithParam<VolumeCase> {
 protected:
  // Restores full volume after every case, also when an expectation failed, so that a silent
  // result does not carry over to later tests.
  ~SetAudioListenerVolumeTest() override { AudioListener::SetVolume(1.0f); }
  testing::DataFolder folder;  // the profile file is looked for here, and is missing
  LogCapture log;
  Engine engine;
};

// The switch decides alone: full or silent, whatever volume was saved or set before.
TEST_P(SetAudioListenerVolumeTest, MasterVolumeFollowsTheProfileSoundSwitch) {
  const VolumeCase c = GetParam();
  GlobalGameDataAsset profile;
  profile.settingsValues.soundOn = c.soundOn;
  profile.settingsValues.soundVolume = c.savedVolume;
  GameObject& game = GameObject::Create("GlobalGameManager");
  game.AddComponent<GlobalGameManager>().globalData = &profile;
  // Set before the component exists, so the value read after the step shows what the component did
  // to it.
  AudioListener::SetVolume(c.masterBefore);
  GameObject::Create("Scene").AddComponent<SetAudioListenerVolume>();
  engine.Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
}

// In the first row saved and previous volume are both 0.3, so the expected 1.0 can come only from
// the switch.
INSTANTIATE_TEST_SUITE_P(Cases, SetAudioListenerVolumeTest,
                         ::testing::Values(VolumeCase{true, 0.3f, 0.3f, 1.0f},
                                           VolumeCase{true, 1.0f, 0.0f, 1.0f},
                                           VolumeCase{false, 1.0f, 1.0f, 0.0f},
                                           VolumeCase{false, 0.4f, 0.4f, 0.0f}));

TEST(SetAudioListenerVolumeAlone, WithoutAGameManagerTheVolumeIsLeftAsItIs) {
  LogCapture log;
  Engine engine;
  AudioListener::SetVolume(0.6f);
  GameObject::Create("Scene").AddComponent<SetAudioListenerVolume>();
  engine.Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
  AudioListener::SetVolume(1.0f);
}

}  // namespace
}  // namespace fieldops

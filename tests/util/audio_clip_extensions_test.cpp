/*
 * Plays one-shot clips through static helpers and checks the temporary object that carries the
 * sound. One test follows a shot from creation to removal by running the engine past the clip's
 * length; the other confirms the defaults that the shorter overloads fill in.
 */
#include "util/audio_clip_extensions.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(AudioClipExtensionsTest, OneShotPlaysAtThePointAndGoesAfterTheClipsLength) {
  Engine engine;
  AudioClip boom("Boom", 2.0f);
  Time::SetTimeScale(0.5f);
  AudioClipExtensions::PlayClipAtPoint(boom, {1.0f, 2.0f, 3.0f}, 0.25f, 1.5f, -0.5f);
  EXPECT_EQ(Time::timeScale(), 0.5f);  // the caller's scale is back

  GameObject* shot = GameObject::Find("One-shot audio");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
  const AudioSource* source = shot->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip(), &boom);
  EXPECT_EQ(source->volume(), 0.25f);
  EXPECT_EQ(source->pitch(), 1.5f);
  EXPECT_EQ(source->panStereo(), -0.5f);
  EXPECT_TRUE(source->isPlaying());

  // Lifetime follows scaled time but not pitch: 2 / 1.5 would be 1.33 s, yet the object is still
  // there at 1.95 s. The next 0.2 s brings the total to 2.05 s, past the clip's length.
  engine.RunFor(3.9, kFrame);  // 1.95 s of scaled time
  EXPECT_NE(GameObject::Find("One-shot audio"), nullptr);
  engine.RunFor(0.2, kFrame);
  EXPECT_EQ(GameObject::Find("One-shot audio"), nullptr);
}

TEST(AudioClipExtensionsTest, ShortFormsUseFullVolumeNormalPitchAndCentre) {
  Engine engine;
  AudioClip click("Click", 0.1f);
  AudioClipExtensions::Play(click);
  AudioClipExtensions::PlayClipAtPoint(click, {5.0f, 0.0f, 0.0f});
  AudioClipExtensions::PlayClipAtPoint(click, {6.0f, 0.0f, 0.0f}, 0.5f);
  const auto sources = Object::FindObjectsOfType<AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  // Expected values are listed in creation order, so the lookup has to return the sources in that
  // order.
  const float expectedX[] = {0.0f, 5.0f, 6.0f};
  const float expectedVolume[] = {1.0f, 1.0f, 0.5f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sources[i]->transform().position(), Vector3(expectedX[i], 0.0f, 0.0f));
    EXPECT_EQ(sources[i]->volume(), expectedVolume[i]);
    EXPECT_EQ(sources[i]->pitch(), 1.0f);
    EXPECT_EQ(sources[i]->panStereo(), 0.0f);
  }
}

}  // namespace
}  // namespace fieldops

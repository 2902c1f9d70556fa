/*
 * Checks when an AudioSource counts as playing, where its position stands, and what it writes to
 * the playback log. Tests create sources through the fixture, advance the engine by fixed steps,
 * then read the source or the log. No sound needs to be heard: playback is judged by elapsed
 * unscaled time, pitch and clip length. The log and the listener volume are static and shared by
 * all tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  // Runs after the engine member is constructed, so the log starts empty whatever was recorded
  // before. The destructor's body runs before the engine is destroyed, so anything logged during
  // that teardown is cleared here, by the next test.
  AudioTest() { AudioLog::Clear(); }
  ~AudioTest() override {
    AudioLog::Clear();
    AudioListener::SetVolume(1.0f);
  }

  // Play-on-awake is on by default. It is turned off before the clip is set, so that a sound
  // starts only when a test calls Play.
  AudioSource& Source(const char* name, AudioClip* c = nullptr) {
    AudioSource& s = GameObject::Create(name).AddComponent<AudioSource>();
    s.SetPlayOnAwake(false);
    s.SetClip(c);
    return s;
  }

  // Flattens the log, oldest entry first, into "event clip source" strings such as "Play Click
  // Music", so that order and count are compared in one go.
  std::vector<std::string> LoggedEvents() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < AudioLog::size(); ++i) {
      const AudioLogEntry& e = AudioLog::at(i);
      out.push_back(std::string(AudioLog::EventName(e.event)) + " " + std::string(e.clipName()) + " " +
                    std::string(e.sourceName()));
    }
    return out;
  }

  LogCapture log;
  Engine engine;
  AudioClip oneSecond{"Click", 1.0f};
};

// Playback runs on unscaled time: a clip of length L at pitch p plays L / |p| real seconds,
// whatever the time scale.
TEST_F(AudioTest, IsPlayingEndsAfterTheClipLengthInRealTime) {
  struct Case {
    const char* name;
    float pitch;
    float timeScale;
    bool loop;
    double playsFor;  // real seconds; < 0: for ever
  };
  const Case cases[] = {
      {"plain", 1.0f, 1.0f, false, 1.0},
      {"double pitch", 2.0f, 1.0f, false, 0.5},
      {"half pitch", 0.5f, 1.0f, false, 2.0},
      {"backwards", -2.0f, 1.0f, false, 0.5},
      {"game paused", 1.0f, 0.0f, false, 1.0},
      {"slow motion", 1.0f, 0.25f, false, 1.0},
      {"looping", 1.0f, 1.0f, true, -1.0},
      {"pitch 0 holds", 0.0f, 1.0f, false, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.timeScale);
    AudioSource& s = Source("Music", &oneSecond);
    s.SetPitch(c.pitch);
    s.SetLoop(c.loop);
    s.Play();
    const double start = Time::unscaledTimeAsDouble();
    // The longest finite case lasts 2 s, so 4 s shows every finite clip both playing and over, and
    // gives the endless ones several clip lengths in which to stop wrongly.
    for (int frame = 1; frame <= 16; ++frame) {  // 4 real seconds in quarters
      engine.Step(0.25);
      const double elapsed = Time::unscaledTimeAsDouble() - start;
      // The end is exclusive: at double pitch the clip lasts 0.5 s, so it plays at 0.25 and is
      // already over at exactly 0.5.
      const bool expected = c.playsFor < 0.0 || elapsed < c.playsFor;
      ASSERT_EQ(s.isPlaying(), expected) << "after " << elapsed << " s";
    }
    Object::Destroy(&s.gameObject());
    // A frame of zero seconds follows the Destroy, before the next case makes its own source, and
    // adds nothing to the clock.
    engine.Step(0.0);
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, PositionFollowsPitchAndWrapsWhenLooping) {
  AudioSource& s = Source("Music", &oneSecond);
  s.SetLoop(true);
  s.SetPitch(0.5f);
  s.Play();
  engine.Step(0.5);
  EXPECT_NEAR(s.time(), 0.25f, 1e-6f);
  // Only time from now on may use the new pitch. Applying it to the whole second since Play would
  // give 2.0, wrapped to 0, instead of 0.25.
  s.SetPitch(2.0f);  // keeps the position, runs faster from here
  engine.Step(0.5);
  EXPECT_NEAR(s.time(), 0.25f, 1e-6f);  // 0.25 + 1.0, wrapped
  s.Stop();
  EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioTest, PlayRestartsAndStopEndsAndBothAreLogged) {
  AudioSource& s = Source("MainMenuMusic", &oneSecond);
  s.Play();
  engine.Step(0.5);
  s.Play();  // restarts from the beginning
  EXPECT_EQ(s.time(), 0.0f);
  // 1.25 s after the first Play but only 0.75 s after the second: still playing proves that the
  // restart began a full new second.
  engine.Step(0.75);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  s.Stop();  // nothing plays: no second entry
  AudioSource& silent = Source("Empty");
  silent.Play();  // no clip: nothing to play, nothing logged
  EXPECT_FALSE(silent.isPlaying());
  // The restart adds a second Play with no Stop between them. Only the Stop that silenced
  // something is logged.
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"Play Click MainMenuMusic", "Play Click MainMenuMusic",
                                                      "Stop Click MainMenuMusic"}));
  EXPECT_DOUBLE_EQ(AudioLog::at(1).time, 0.5);  // unscaled time of the restart
}

TEST_F(AudioTest, AClipThatRanOutIsNotStoppedAgain) {
  AudioSource& s = Source("Jingle", &oneSecond);
  s.Play();
  engine.Step(0.3);
  engine.Step(0.3);
  engine.Step(0.5);
  EXPECT_FALSE(s.isPlaying());
  s.Stop();
  // Only the Play is there: running out at 1.0 s writes no entry, and neither does a Stop that
  // comes after it.
  EXPECT_EQ(AudioLog::size(), 1u);
}

TEST_F(AudioTest, PauseHoldsThePosition) {
  AudioSource& s = Source("Music", &oneSecond);
  s.Play();
  engine.Step(0.25);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  engine.Step(0.25);
  engine.Step(0.25);
  engine.Step(0.25);
  // 0.75 s passed while paused. Had it counted, the clip would be at its end now; instead it needs
  // another 0.75 s.
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.25f, 1e-6f);
  engine.Step(0.25);
  engine.Step(0.25);
  engine.Step(0.25);
  EXPECT_FALSE(s.isPlaying());
}

// Adds the source directly, because the Source helper switches play-on-awake off. Setting a clip
// does not start it; activation does. The first deactivation finds nothing playing and so logs no
// Stop.
TEST_F(AudioTest, DisablingStopsAndEnablingPlaysOnAwakeSources) {
  GameObject& go = GameObject::Create("Star");
  AudioSource& s = go.AddComponent<AudioSource>();
  EXPECT_FALSE(s.isPlaying());  // nothing to play yet
  s.SetClip(&oneSecond);
  go.SetActive(false);
  go.SetActive(true);  // playOnAwake is on by default
  EXPECT_TRUE(s.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"Play Click Star", "Stop Click Star"}));
}

TEST_F(AudioTest, OneShotsAreLoggedBesideTheSourcesOwnSound) {
  AudioClip shot("HeadShot", 0.4f);
  AudioSource& s = Source("Zone");
  s.SetVolume(0.8f);
  s.PlayOneShot(shot, 0.5f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.clip(), nullptr);
  ASSERT_EQ(AudioLog::size(), 1u);
  EXPECT_EQ(AudioLog::back().event, AudioEvent::PlayOneShot);
  // The logged volume is the source's times the shot's, 0.8 * 0.5 = 0.4. That it equals the clip's
  // length is a coincidence.
  EXPECT_FLOAT_EQ(AudioLog::back().volume, 0.4f);
}

// Instantiate carries over settings such as clip and loop, but not the playback in progress, and
// the original plays on undisturbed.
TEST_F(AudioTest, ACopyOfAPlayingSourceStartsSilent) {
  AudioSource& s = Source("Music", &oneSecond);
  s.SetLoop(true);
  s.Play();
  AudioSource& copy = Object::Instantiate(s);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_TRUE(copy.loop());
  EXPECT_EQ(copy.clip(), &oneSecond);
}

TEST_F(AudioTest, VolumesStayInRange) {
  AudioListener::SetVolume(0.6f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
  // NaN compares false with everything, so a plain range check could let it through. It is ignored
  // and the last good value stays, while out-of-range numbers are clamped.
  AudioListener::SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
  AudioListener::SetVolume(3.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(-1.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  AudioSource& s = Source("S");
  s.SetVolume(2.0f);
  s.SetPanStereo(-4.0f);
  EXPECT_EQ(s.volume(), 1.0f);
  EXPECT_EQ(s.panStereo(), -1.0f);
}

TEST_F(AudioTest, PlaybackLogIsABoundedRing) {
  for (int i = 0; i < 300; ++i) AudioLog::Record(AudioEvent::Play, "clip" + std::to_string(i), "src", 1.0f);
  EXPECT_EQ(AudioLog::size(), AudioLog::kCapacity);
  // Sequences count from 1, and the oldest entry kept is the 45th, clip44: 300 - 45 + 1 = 256
  // entries, which is the capacity. The 44 before it were overwritten.
  EXPECT_EQ(AudioLog::totalRecorded() - AudioLog::at(0).sequence + 1, AudioLog::kCapacity);
  EXPECT_EQ(AudioLog::at(0).clipName(), "clip44");
  EXPECT_EQ(AudioLog::back().clipName(), "clip299");
  EXPECT_THROW(AudioLog::at(AudioLog::kCapacity), std::out_of_range);
  // A long name is cut without splitting a character: 46 ASCII bytes, then a two-byte "é".
  const std::string longName = std::string(46, 'a') + "\xC3\xA9" + "tail";
  // The "é" takes bytes 47 and 48. Keeping only the first of them would leave invalid UTF-8, so
  // the cut falls back to the 46 whole characters.
  AudioLog::Record(AudioEvent::Stop, longName, "src", 1.0f);
  EXPECT_EQ(AudioLog::back().clipName(), std::string(46, 'a'));
}

TEST_F(AudioTest, ClipLengthMustBeAFiniteNumberOfSeconds) {
  EXPECT_THROW(AudioClip("Bad", -1.0f), std::invalid_argument);
  EXPECT_THROW(AudioClip("Bad", INFINITY), std::invalid_argument);
  // Zero is a valid length, unlike a negative or infinite one, but a loop over it has no position
  // to wrap to, so Play must not leave the source playing for ever.
  AudioClip empty("Empty", 0.0f);
  AudioSource& s = Source("S", &empty);
  s.SetLoop(true);
  s.Play();
  EXPECT_FALSE(s.isPlaying());  // nothing to loop
}

}  // namespace
}  // namespace fieldops

/*
 * Checks how AudioManager turns its table of sounds into audio sources and then plays, stops and
 * queries them by name. Most tests use the fixture's three-row table; those that need odd tables,
 * such as duplicate names or random clips, build their own from AudioFixture. Results are read
 * from the sources themselves, from the play entries in AudioLog and from the captured warnings.
 * One manager at a time is registered as the instance, which matters to any test that makes a
 * second one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/scene_manager.h"

namespace fieldops {
namespace {

using test::AudioFixture;
using test::kFrame;

class AudioManagerTest : public AudioFixture {
 protected:
  void SetUp() override {
    menu = &Clip("menu-theme", 60.0f);
    click = &Clip("click", 1.0f);
    win = &Clip("fanfare", 3.0f);
    // The order of the rows matters, because SourceOf takes a row number: 0 is the looping menu
    // music, 1 the click and 2 the fanfare.
    manager = &MakeManager({Row("MainMenuMusic", *menu, true), Row("ButtonClickSound", *click),
                            Row("CTWin", *win)});
    engine.Step(kFrame);
  }
  // Valid only once the manager has given its rows their sources, since the reference is followed
  // without a check.
  AudioSource& SourceOf(std::size_t row) const { return *manager->sounds[row].source; }

  AudioClip* menu = nullptr;
  AudioClip* click = nullptr;
  AudioClip* win = nullptr;
  AudioManager* manager = nullptr;
};

// Sharing one source between rows would make one sound cut off another, so the set must hold as
// many different sources as there are rows. Nothing may be playing yet, not even the looping row.
TEST_F(AudioManagerTest, EachRowGetsItsOwnConfiguredSourceOnTheManagersObject) {
  EXPECT_EQ(AudioManager::instance.get(), manager);
  EXPECT_TRUE(manager->gameObject().isPersistent());
  const std::vector<AudioSource*> sources = manager->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  std::set<AudioSource*> distinct;
  for (std::size_t i = 0; i < manager->sounds.size(); ++i) {
    const Sound& row = manager->sounds[i];
    ASSERT_TRUE(row.source) << row.name;
    distinct.insert(row.source.get());
    EXPECT_EQ(row.source->clip(), row.audioClip.get()) << row.name;
    EXPECT_EQ(row.source->loop(), row.loop) << row.name;
    EXPECT_FALSE(row.source->isPlaying()) << row.name;
  }
  EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(AudioManagerTest, RowVolumeAndPitchReachTheSourceUnchanged) {
  AudioClip& shot = Clip("shot", 1.0f);
  Sound quiet = Row("Quiet", shot);
  quiet.volume = 0.25f;
  quiet.pitch = 1.5f;
  // Without this the new manager would find the fixture's one registered and remove itself as a
  // duplicate.
  AudioManager::instance = nullptr;  // a fresh table for this case
  AudioManager& other = MakeManager({quiet}, "Audio2");
  EXPECT_FLOAT_EQ(other.sounds[0].source->volume(), 0.25f);
  EXPECT_FLOAT_EQ(other.sounds[0].source->pitch(), 1.5f);
}

// The click lasts 1.0 s and is restarted at 0.6 s. At 1.2 s the first play would be over, but the
// restarted one is only 0.6 s in; at 1.7 s it is 1.1 s past the restart and has ended. The music
// must run through all of this with a single play entry.
TEST_F(AudioManagerTest, PlayingAPlayingSoundRestartsItWithoutTouchingOthers) {
  manager->Play("MainMenuMusic");
  manager->Play("ButtonClickSound");
  engine.RunFor(0.6);
  manager->Play("ButtonClickSound");
  // The tolerance is a little more than one frame, which is about 0.017 s.
  EXPECT_NEAR(SourceOf(1).time(), 0.0f, 0.02f);
  engine.RunFor(0.6);  // past the first play's end: still playing, from the restart
  EXPECT_TRUE(manager->isThisSoundPlaying("ButtonClickSound"));
  engine.RunFor(0.5);
  EXPECT_FALSE(manager->isThisSoundPlaying("ButtonClickSound"));
  EXPECT_TRUE(manager->isThisSoundPlaying("MainMenuMusic"));
  EXPECT_EQ(PlaysOf("click"), 2);
  EXPECT_EQ(PlaysOf("menu-theme"), 1);
}

// No time passes here, so it is the Stop call and not the end of the clip that silences the
// fanfare. Stopping it again, or stopping a known sound that was never played, must add neither a
// log record nor a warning.
TEST_F(AudioManagerTest, StopEndsOnlyThatSoundAndIsQuietWhenNothingPlays) {
  manager->Play("MainMenuMusic");
  manager->Play("CTWin");
  manager->Stop("CTWin");
  EXPECT_FALSE(manager->isThisSoundPlaying("CTWin"));
  EXPECT_TRUE(manager->isThisSoundPlaying("MainMenuMusic"));
  const std::uint64_t logged = AudioLog::totalRecorded();
  manager->Stop("CTWin");
  manager->Stop("ButtonClickSound");
  EXPECT_EQ(AudioLog::totalRecorded(), logged);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

// Names match exactly, including case and trailing spaces. The music is started first so that the
// miscased stop has something it could wrongly silence, and the unchanged record count shows that
// no source was started or stopped.
TEST_F(AudioManagerTest, UnknownOrMiscasedNamesWarnExactlyOnceAndChangeNothing) {
  struct Case {
    const char* what;
    bool play;
    const char* name;
  };
  const Case cases[] = {
      {"play unknown", true, "Explosion"},
      {"stop unknown", false, "Explosion"},
      {"play lower case", true, "buttonclicksound"},
      {"stop upper case", false, "MAINMENUMUSIC"},
      {"play with trailing space", true, "CTWin "},
      {"play empty", true, ""},
  };
  manager->Play("MainMenuMusic");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that the single entry expected below belongs to this call alone.
    log.Clear();
    const std::uint64_t logged = AudioLog::totalRecorded();
    if (c.play) {
      manager->Play(c.name);
    } else {
      manager->Stop(c.name);
    }
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].type, LogType::Warning);
    EXPECT_EQ(log.entries()[0].message, std::string("Sound: ") + c.name + " not found!");
    EXPECT_EQ(AudioLog::totalRecorded(), logged);
    EXPECT_TRUE(manager->isThisSoundPlaying("MainMenuMusic"));
  }
}

// A query differs from Play and Stop here: a name that matches no row just gives false and writes
// nothing, even while the correctly spelled sound is playing.
TEST_F(AudioManagerTest, AskingAboutAnUnknownNameIsFalseWithoutAWarning) {
  manager->Play("MainMenuMusic");
  EXPECT_FALSE(manager->isThisSoundPlaying("mainmenumusic"));
  EXPECT_FALSE(manager->isThisSoundPlaying("Nothing"));
  EXPECT_TRUE(log.entries().empty());
}

// Play, Stop and the query all settle on the first matching row. With the second source started by
// hand, Stop leaves it running and the query still answers false, because it looks at the first
// row alone.
TEST_F(AudioFixture, TheFirstOfTwoRowsWithOneNameIsTheOnlyOneReached) {
  AudioClip& first = Clip("first", 5.0f);
  AudioClip& second = Clip("second", 5.0f);
  AudioManager& manager = MakeManager({Row("Dup", first), Row("Dup", second)});
  manager.Play("Dup");
  EXPECT_TRUE(manager.sounds[0].source->isPlaying());
  EXPECT_FALSE(manager.sounds[1].source->isPlaying());
  manager.sounds[1].source->Play();  // reachable only from outside the manager
  manager.Stop("Dup");
  EXPECT_FALSE(manager.sounds[0].source->isPlaying());
  EXPECT_TRUE(manager.sounds[1].source->isPlaying());
  EXPECT_TRUE(manager.isThisSoundPlaying("Dup") == false);
}

// The clip is picked when the manager is set up, not at each play. Reading the choice once and
// then finding all five plays logged under that clip's name proves it.
TEST_F(AudioFixture, ARandomClipRowKeepsItsOneChoiceForTheWholeRun) {
  AudioClip& a = Clip("pickup-a", 0.5f);
  AudioClip& b = Clip("pickup-b", 0.5f);
  AudioClip& c = Clip("pickup-c", 0.5f);
  Sound row;
  row.name = "PickupSounds";
  row.playRandomClip = true;
  row.audioClips = {&a, &b, &c};
  row.audioClip = &Clip("never", 0.5f);  // ignored while playRandomClip is on
  row.volume = 1.0f;
  row.pitch = 1.0f;
  AudioManager& manager = MakeManager({row});
  const AudioClip* chosen = manager.sounds[0].source->clip();
  ASSERT_TRUE(chosen == &a || chosen == &b || chosen == &c);
  for (int i = 0; i < 5; ++i) {
    manager.Play("PickupSounds");
    // Longer than the 0.5 s clips, so each play has ended before the next begins.
    engine.RunFor(0.6);
  }
  EXPECT_EQ(PlaysOf(chosen->name()), 5);
  EXPECT_EQ(PlaysOf("never"), 0);
}

// An authoring slip must not read past an empty list: the row stays silent and says why once.
TEST_F(AudioFixture, ARandomClipRowWithoutClipsStaysSilent) {
  Sound row;
  row.name = "PickupSounds";
  row.playRandomClip = true;
  row.volume = 1.0f;
  row.pitch = 1.0f;
  AudioManager& manager = MakeManager({row, Row("CTWin", Clip("fanfare", 2.0f))});
  // The warning comes from setting up the table, before any Play call. The row after the faulty
  // one must still get a working source, which the last lines check.
  EXPECT_TRUE(log.Contains(LogType::Warning, "Sound: PickupSounds has no clips to choose from!"));
  EXPECT_EQ(manager.sounds[0].source->clip(), nullptr);
  log.Clear();
  // The name is known, so Play gives no "not found" warning and the row simply makes no sound.
  manager.Play("PickupSounds");
  EXPECT_FALSE(manager.isThisSoundPlaying("PickupSounds"));
  EXPECT_TRUE(log.entries().empty());
  manager.Play("CTWin");
  EXPECT_TRUE(manager.isThisSoundPlaying("CTWin"));
}

// A second manager arriving with a new scene must give way to the registered one. The extra
// AudioSource on its object shows that the whole object goes, not just the manager component.
TEST_F(AudioFixture, ALaterManagerRemovesItsWholeObjectAndTheFirstPlaysOn) {
  AudioClip& menu = Clip("menu-theme", 60.0f);
  AudioManager& first = MakeManager({Row("MainMenuMusic", menu, true)});
  first.Play("MainMenuMusic");
  // These references turn empty when their object is destroyed, so they can be tested afterwards
  // where a plain pointer would dangle.
  Ref<GameObject> copyObject;
  Ref<AudioSource> copyCompanion;
  engine.AddScene("Later", [&] {
    GameObject& go = GameObject::Create("Audio");
    copyCompanion = &go.AddComponent<AudioSource>();
    AudioManager& copy = go.AddComponent<AudioManager>();
    // Same sound name but another clip: if the copy's table replaced the first one, the clip check
    // at the end would notice.
    copy.sounds = {Row("MainMenuMusic", Clip("other-theme", 60.0f), true)};
    copyObject = &go;
  });
  SceneManager::LoadScene("Later");
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_FALSE(copyObject);
  EXPECT_FALSE(copyCompanion);
  EXPECT_EQ(AudioManager::instance.get(), &first);
  EXPECT_TRUE(first.isThisSoundPlaying("MainMenuMusic"));  // the loop went on across the load
  ASSERT_EQ(first.sounds.size(), 1u);
  EXPECT_EQ(first.sounds[0].source->clip(), &menu);
}

}  // namespace
}  // namespace fieldops

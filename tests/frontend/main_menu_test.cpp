/*
 * Drives the main menu through its buttons, its button names and the back key, and checks which
 * screen shows and what reaches the ad service, analytics, coins, links and music. Ads and the
 * analytics recorder are installed before Load, because loading the menu already sends requests
 * and events. Press adds one frame for what the button started, while ButtonClicked switches
 * screens at once and is checked without one. Time is simulated, so waiting for a video means
 * advancing the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_strings_container.h"
#include "engine/audio/audio_clip.h"
#include "engine/storage/preference_store.h"
#include "frontend/main_menu_manager.h"
#include "frontend_test_support.h"
#include "kits/ads/local_ad_service.h"
#include "services/audio_manager.h"
#include "services/kestrel_ads_handler.h"

namespace fieldops::test {
namespace {

class MainMenuTest : public GameFixture {
 protected:
  /// The ad service and the ad facade, as the first scene of the build leaves them.
  LocalAdService& InstallAds() {
    LocalAdService& ads = LocalAdService::Install();
    // Both times sit just under what the tests run: 0.1 s to load against 0.2 s, 0.5 s to watch
    // against 0.6 s. Raising them means raising those waits too.
    ads.rewardedLoadSeconds = 0.1f;
    ads.rewardedWatchSeconds = 0.5f;
    GameObject& facade = GameObject::Create("KestrelAdsHandler");
    handler = &facade.AddComponent<KestrelAdsHandler>();
    return ads;
  }

  /// A press on a widget, then one frame for what it started.
  void Press(Button* button) {
    // A refused press ends this helper, not the calling test, and the frame is then not run.
    ASSERT_TRUE(button->Press()) << button->name();
    engine.Step(kFrame);
  }

  // Keeps the order of the requests and leaves out other kinds, so comparing the whole list
  // catches a missing, repeated or swapped placement.
  static std::vector<int> InterstitialPlacements(const LocalAdService& ads) {
    std::vector<int> placements;
    for (const AdRequest& r : ads.recentRequests()) {
      if (r.kind == AdRequestKind::ShowInterstitial) placements.push_back(r.placement);
    }
    return placements;
  }

  KestrelAdsHandler* handler = nullptr;
  MainMenuScene& ui = mainMenuScene;
};

struct WalkStep {
  const char* screenAfter;
  int interstitial;  // -1: none
  const char* event;  // nullptr: none
};

// The forward path: every step is the same play button.
constexpr WalkStep kWalk[] = {
    {"weapon selection", 2, "WS_Screen"},
    {"map", 3, "MS_Screen"},
    {"level list", 4, "LS_Screen"},
};

TEST_F(MainMenuTest, FourPressesWalkToTheLoadingSceneWithOneInterstitialPerStep) {
  LocalAdService& ads = InstallAds();
  RecordingAnalytics& analytics = RecordingAnalytics::Install();
  Load("MainMenu");
  ASSERT_EQ(ui.Current(), "main menu");

  // Grows with the walk: after the second press the whole history must be 2, 3, so an ad shown
  // twice fails at the step that caused it.
  std::vector<int> expectedAds;
  for (const WalkStep& step : kWalk) {
    // Taken before the press, because loading the menu has already recorded an event.
    const std::size_t eventsBefore = analytics.events.size();
    Press(ui.play);
    EXPECT_EQ(ui.Current(), step.screenAfter);
    expectedAds.push_back(step.interstitial);
    EXPECT_EQ(InterstitialPlacements(ads), expectedAds) << step.screenAfter;
    ASSERT_EQ(analytics.events.size(), eventsBefore + 1) << step.screenAfter;
    EXPECT_EQ(analytics.events.back(), step.event);
    EXPECT_TRUE(log.Contains("Game Ad Index " + std::to_string(step.interstitial)));
  }
  EXPECT_FALSE(ui.exitPanelParent->activeSelf());
  EXPECT_TRUE(ui.wsIcon->activeSelf());

  Press(ui.play);  // from the level list: the mission's loading scene
  EXPECT_EQ(ActiveScene(), "Loading");
  // The press that leaves the menu for the mission adds no interstitial, so the count stays at
  // three.
  EXPECT_EQ(ads.Count(AdRequestKind::ShowInterstitial), 3);
}

TEST_F(MainMenuTest, WithoutAnAdServiceTheWalkSkipsTheAdsAndStillReachesLoading) {
  Load("MainMenu");
  for (const WalkStep& step : kWalk) {
    Press(ui.play);
    EXPECT_EQ(ui.Current(), step.screenAfter);
  }
  ui.menu->ButtonClicked("WatchVideo");  // no service: no video ready
  Press(ui.play);
  EXPECT_EQ(ActiveScene(), "Loading");
  EXPECT_EQ(log.Count(LogType::Exception), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(MainMenuTest, ModeChangeOpensTheMenuOnTheMapOnce) {
  RecordingAnalytics& analytics = RecordingAnalytics::Install();
  // A static flag that outlives scenes. The menu clears it once used, so the second load starts on
  // the main menu and sends no further MS_Screen event.
  MainMenuManager::modeSelection = true;
  Load("MainMenu");
  EXPECT_EQ(ui.Current(), "map");
  EXPECT_FALSE(ui.mainMenu->activeSelf());
  EXPECT_EQ(analytics.Count("MS_Screen"), 1);
  EXPECT_FALSE(MainMenuManager::modeSelection);

  Load("MainMenu");
  EXPECT_EQ(ui.Current(), "main menu");
  EXPECT_EQ(analytics.Count("MS_Screen"), 1);
}

TEST_F(MainMenuTest, LevelBackReturnsToTheMapThenToWeaponSelection) {
  Load("MainMenu");
  Press(ui.play);
  Press(ui.play);
  Press(ui.play);
  ASSERT_EQ(ui.Current(), "level list");
  const char* expected[] = {"map", "weapon selection"};
  for (const char* screen : expected) {
    // One back button serves both layers of the level selection, so its effect depends on what is
    // showing: the list gives way to the map, and the map to the weapon selection.
    Press(ui.levelBack);
    EXPECT_EQ(ui.Current(), screen);
  }
  EXPECT_FALSE(ui.mainMenu->activeSelf());
}

TEST_F(MainMenuTest, WeaponsBackReturnsToTheMainMenuAndShowsTheExitPanelParentAgain) {
  Load("MainMenu");
  Press(ui.play);
  ASSERT_EQ(ui.Current(), "weapon selection");
  Press(ui.weaponBack);
  EXPECT_EQ(ui.Current(), "main menu");
  EXPECT_TRUE(ui.exitPanelParent->activeSelf());
  EXPECT_TRUE(ui.mmIcon->activeSelf());
  EXPECT_FALSE(ui.weaponScreen->activeSelf());
  EXPECT_TRUE(ui.play->gameObject().activeSelf());
}

TEST_F(MainMenuTest, WeaponSelectionOpensFromTheMainMenuAndFromTheMapWithoutAds) {
  LocalAdService& ads = InstallAds();
  Load("MainMenu");
  // These screen changes are asked for by name instead of through the play button: an ad service
  // is installed, yet no interstitial is requested.
  ui.menu->ButtonClicked("WeaponSelection");
  EXPECT_EQ(ui.Current(), "weapon selection");
  ui.menu->ButtonClicked("LoadMaps");
  EXPECT_EQ(ui.Current(), "map");
  ui.menu->ButtonClicked("WeaponSelection");
  EXPECT_EQ(ui.Current(), "weapon selection");
  EXPECT_FALSE(ui.levelSelection->activeSelf());
  EXPECT_EQ(ads.Count(AdRequestKind::ShowInterstitial), 0);
}

TEST_F(MainMenuTest, TheFirstMenuOfAnInstallationIsReportedOnce) {
  RecordingAnalytics& analytics = RecordingAnalytics::Install();
  Load("MainMenu");
  EXPECT_EQ(analytics.Count("MM_Screen"), 1);
  EXPECT_EQ(PreferenceStore::GetInt(GlobalStringsContainer::MAINMENULOADEDPREF), 1);
  // Checks the file itself, since a value held in memory alone would also satisfy the line above.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / PreferenceStore::kFileName)) << "flushed at once";
  Load("MainMenu");
  Load("MainMenu");
  // The recorder survives the loads, so a count of 1 covers all three menus; the stored preference
  // marks the report as done.
  EXPECT_EQ(analytics.Count("MM_Screen"), 1);
}

TEST_F(MainMenuTest, EveryCompletedVideoPaysFiveHundredCoinsAtOnce) {
  LocalAdService& ads = InstallAds();
  Load("MainMenu");
  EXPECT_EQ(ads.Count(AdRequestKind::LoadRewardedVideo, GlobalStringsContainer::REWARDEDVIDEOINDEX), 1);
  EXPECT_EQ(ads.ShownPlacement(handler->topBannerView), GlobalStringsContainer::TOPSIMPLEBANNERINDEX);
  EXPECT_EQ(ui.coins->text(), "0");

  // The second round relies on another video being loaded after the first completes. Coins go 0,
  // 500, 1000, and while video 2 plays they must still read 500.
  for (int video = 1; video <= 2; ++video) {
    engine.RunFor(0.2);  // the requested video loads
    Press(ui.watchVideo);
    EXPECT_EQ(ads.playingRewardedVideo(), GlobalStringsContainer::REWARDEDVIDEOINDEX);
    EXPECT_EQ(profile.coins, 500 * (video - 1)) << "paid on completion, not on the start";
    engine.RunFor(0.6);
    EXPECT_EQ(profile.coins, 500 * video);
    EXPECT_EQ(ui.coins->text(), std::to_string(500 * video));
  }

  ads.watchToEnd = false;  // the player closes the next one early
  engine.RunFor(0.2);
  Press(ui.watchVideo);
  engine.RunFor(0.6);
  EXPECT_EQ(ads.abandonedVideos(), 1);
  EXPECT_EQ(profile.coins, 1000);
}

TEST_F(MainMenuTest, WatchVideoWithoutAReadyVideoDoesNothing) {
  LocalAdService& ads = InstallAds();
  ads.rewardedLoadSeconds = 100.0f;
  Load("MainMenu");
  Press(ui.watchVideo);
  engine.RunFor(1.0);
  EXPECT_EQ(ads.Count(AdRequestKind::ShowRewardedVideo), 0);
  EXPECT_EQ(profile.coins, 0);
}

TEST_F(MainMenuTest, AVideoCompletedOutsideTheMenuPaysNothingHere) {
  Load("MainMenu");
  ui.menu->gameObject().SetActive(false);
  // Raising the static event directly needs no ad service. The menu reacts while its object is
  // active, so the first raise pays nothing and the second pays 500.
  AdService::OnRewardedVideoCompletedEvent.Raise();
  EXPECT_EQ(profile.coins, 0);
  ui.menu->gameObject().SetActive(true);
  AdService::OnRewardedVideoCompletedEvent.Raise();
  EXPECT_EQ(profile.coins, 500);
}

TEST_F(MainMenuTest, LinkButtonsOpenTheirAddresses) {
  Load("MainMenu");
  struct Case {
    Button* button;
    std::string_view url;
  };
  const Case cases[] = {
      {ui.rateUs, GlobalStringsContainer::RATEUS},
      {ui.moreApps, GlobalStringsContainer::MOREAPPS},
      {ui.consent, GlobalStringsContainer::PRIVACYPOLICYLINK},
  };
  for (const Case& c : cases) {
    // Emptied before each press, so the comparison expects exactly one address.
    Application::defaultLinkOpener().Clear();
    Press(c.button);
    EXPECT_EQ(Application::defaultLinkOpener().opened(), std::vector<std::string>{std::string(c.url)});
  }
}

TEST_F(MainMenuTest, UnknownButtonNamesDoNothing) {
  Load("MainMenu");
  // Names must match exactly: a change of case or a trailing space is enough to make one unknown.
  for (const char* name : {"mainmenuplay", "MainMenuPlay ", "", "Play"}) {
    ui.menu->ButtonClicked(name);
    EXPECT_EQ(ui.Current(), "main menu") << name;
  }
}

TEST_F(MainMenuTest, HoldingTheBackKeyShowsTheExitPanelOnlyOnTheMainMenu) {
  Load("MainMenu");
  // The key stays down until it is set to false, so the checks below see a held key, not a single
  // press.
  TouchInput::SetKey(KeyCode::Escape, true);
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_TRUE(ui.exitPanel->activeSelf());

  ui.exitPanel->SetActive(false);  // closed by the panel's own button
  // The press hides the panel's parent before its frame runs, so the held key does not reopen the
  // panel. Going back shows the parent again, and the key, still down, opens the panel without a
  // new press.
  Press(ui.play);
  engine.Step(kFrame);
  EXPECT_FALSE(ui.exitPanel->activeSelf()) << "the parent is hidden on the weapon selection";

  Press(ui.weaponBack);
  engine.Step(kFrame);
  EXPECT_TRUE(ui.exitPanel->activeSelf());

  TouchInput::SetKey(KeyCode::Escape, false);
  Press(ui.exitYes);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, MenuMusicReplacesMissionMusicAndIsNotRestarted) {
  AudioClip menuClip("menu", 60.0f);
  AudioClip missionClip("mission", 60.0f);
  GameObject& audioObject = GameObject::Create("Audio");
  // Inactive while the rows are filled in, so the manager starts up on SetActive(true) with its
  // sounds already listed.
  audioObject.SetActive(false);
  AudioManager& audio = audioObject.AddComponent<AudioManager>();
  for (auto [name, clip] : {std::pair{GlobalStringsContainer::MainMenuMusic, &menuClip},
                            std::pair{GlobalStringsContainer::GamePlayMusic, &missionClip}}) {
    Sound row;
    row.name = name;
    row.audioClip = clip;
    row.loop = true;
    row.volume = 1.0f;
    row.pitch = 1.0f;
    audio.sounds.push_back(row);
  }
  audioObject.SetActive(true);
  audio.Play(GlobalStringsContainer::GamePlayMusic);

  Load("MainMenu");
  EXPECT_FALSE(audio.isThisSoundPlaying(GlobalStringsContainer::GamePlayMusic));
  EXPECT_TRUE(audio.isThisSoundPlaying(GlobalStringsContainer::MainMenuMusic));
  // Row 0 is the menu music, as it was pushed first. The pointer stays valid because the test adds
  // no row afterwards.
  Sound* menuRow = &audio.sounds[0];
  engine.RunFor(1.0);
  // Read after a second of play: a restart during the next load would drop the time back near zero
  // and fail the comparison.
  const float playedBefore = menuRow->source->time();
  Load("MainMenu");
  EXPECT_TRUE(audio.isThisSoundPlaying(GlobalStringsContainer::MainMenuMusic));
  EXPECT_GE(menuRow->source->time(), playedBefore) << "the running music goes on";
}

}  // namespace
}  // namespace fieldops::test

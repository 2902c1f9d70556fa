/*
 * Exercises the local ad service: its lifetime as the installed instance, rewarded videos,
 * banners, interstitials, native ads and its record of requests. A rewarded video is loaded,
 * waited for, shown and watched, and ends either in one completion event or as abandoned. Waits
 * are checked by counting frames of 1/60 s, often stopping one frame short of the deadline. The
 * fixture counts completions through a handler on a static event, which has to be cleared after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"
#include "kits/ads/ad_service.h"
#include "kits/ads/local_ad_service.h"
#include "kits/ads/native_ad.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRewarded = 7;

// Kept at namespace scope because the event is given a plain function; SetUp sets it back to zero.
int completions = 0;
void CountCompletion() { ++completions; }

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    completions = 0;
    AdService::OnRewardedVideoCompletedEvent.Add(&CountCompletion);
  }
  // The event is static and outlives the fixture. Clearing it also removes any extra handler a
  // test has added.
  void TearDown() override { AdService::OnRewardedVideoCompletedEvent.Clear(); }

  // Declared before the engine so that it is destroyed after it and still captures what is logged
  // while the engine shuts down.
  LogCapture log;
  Engine engine;
};

TEST_F(AdsTest, AbsentUntilInstalledAndAfterDestroyed) {
  EXPECT_EQ(AdService::Instance(), nullptr);
  LocalAdService& ads = LocalAdService::Install();
  EXPECT_EQ(AdService::Instance(), &ads);
  Object::Destroy(&ads.gameObject());
  // Destruction takes effect during a frame, so one has to run before the instance is looked up
  // again.
  engine.Step(kFrame);
  EXPECT_EQ(AdService::Instance(), nullptr);
}

TEST_F(AdsTest, ServiceSurvivesSceneLoads) {
  engine.AddScene("A", [] {});
  engine.AddScene("B", [] {});
  LocalAdService& ads = LocalAdService::Install();
  // Each load gets a frame of its own, so the service passes through two real scene changes.
  SceneManager::LoadScene("A");
  engine.Step(kFrame);
  SceneManager::LoadScene("B");
  engine.Step(kFrame);
  EXPECT_EQ(AdService::Instance(), &ads);
}

TEST_F(AdsTest, SecondServiceStaysInert) {
  LocalAdService& first = LocalAdService::Install();
  LocalAdService::Install();
  EXPECT_EQ(AdService::Instance(), &first);
}

// The end screens freeze the game while the video plays: both the load and the watch must run
// on real time.
TEST_F(AdsTest, RewardedVideoLoadsAndCompletesWhileTimeIsFrozen) {
  LocalAdService& ads = LocalAdService::Install();
  ads.rewardedLoadSeconds = 1.0f;
  ads.rewardedWatchSeconds = 2.0f;
  Time::SetTimeScale(0.0f);

  ads.LoadRewardedVideo(kRewarded);
  // 59 frames are 59/60 s, just under the 1 s load; the single step after them reaches it. The 2 s
  // watch is checked the same way below, with 119 frames and one more.
  engine.RunFrames(59, kFrame);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable(kRewarded));
  EXPECT_TRUE(ads.IsRewardedVideoLoading(kRewarded));
  engine.Step(kFrame);
  ASSERT_TRUE(ads.IsRewardedVideoAvailable(kRewarded));
  EXPECT_FALSE(ads.IsRewardedVideoAvailable(3)) << "availability is per placement";

  ads.ShowRewardedVideo(kRewarded);
  EXPECT_EQ(ads.playingRewardedVideo(), kRewarded);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable(kRewarded)) << "a shown video is used up";
  engine.RunFrames(119, kFrame);
  EXPECT_EQ(completions, 0);
  engine.Step(kFrame);
  EXPECT_EQ(completions, 1);
  // Five more seconds, enough for a second completion to appear if the finished video were still
  // being counted.
  engine.RunFrames(300, kFrame);
  EXPECT_EQ(completions, 1) << "one completion per video";
  EXPECT_EQ(ads.playingRewardedVideo(), -1);
  EXPECT_EQ(ads.completedVideos(), 1);
}

// The cover stands for the platform's player over the whole screen; a show refused (one plays
// already, none is ready) starts nothing and is not counted as a video that played.
TEST_F(AdsTest, TheCoverShowsExactlyWhileAVideoPlaysAndARefusedShowIsNoVideo) {
  LocalAdService& ads = LocalAdService::Install();
  GameObject& cover = GameObject::Create("VideoPlaying");
  cover.SetActive(false);
  ads.videoCover = &cover;
  ads.rewardedLoadSeconds = 0.0f;
  ads.rewardedWatchSeconds = 1.0f;
  ads.ShowRewardedVideo(kRewarded);  // nothing loaded
  EXPECT_FALSE(cover.activeSelf());
  EXPECT_EQ(ads.startedVideos(), 0);
  ads.LoadRewardedVideo(kRewarded);
  // Even a load time of zero needs one frame before the video is ready.
  engine.Step(kFrame);
  ads.ShowRewardedVideo(kRewarded);
  EXPECT_TRUE(cover.activeSelf());
  // Makes another video ready during playback, so the next show can only be refused because one is
  // playing.
  ads.LoadRewardedVideo(kRewarded);
  engine.Step(kFrame);
  ads.ShowRewardedVideo(kRewarded);  // one plays already
  EXPECT_EQ(ads.startedVideos(), 1);
  // Requests are counted whether or not they succeed: three shows asked for, one video started.
  EXPECT_EQ(ads.Count(AdRequestKind::ShowRewardedVideo), 3);
  engine.RunFrames(60, kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(cover.activeSelf()) << "the cover goes with the video";
  // Needs no new load: the refused show did not use up the video loaded during playback.
  ads.ShowRewardedVideo(kRewarded);
  // No frame runs after this, so the cover has to be hidden by the call itself.
  ads.AbandonRewardedVideo();
  EXPECT_FALSE(cover.activeSelf());
}

TEST_F(AdsTest, RepeatedLoadRequestsDoNotRestartTheWait) {
  LocalAdService& ads = LocalAdService::Install();
  ads.rewardedLoadSeconds = 1.0f;
  ads.LoadRewardedVideo(kRewarded);
  engine.RunFrames(30, kFrame);
  ads.LoadRewardedVideo(kRewarded);
  // The two runs of 30 frames add up to the 1 s load. Had the second request restarted the wait,
  // only half of it would have passed by now.
  engine.RunFrames(30, kFrame);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable(kRewarded));
  EXPECT_EQ(ads.Count(AdRequestKind::LoadRewardedVideo, kRewarded), 2);
}

// The two ways to miss the reward: closing during playback, or a service set not to watch to the
// end. The name becomes part of the test's name, so it may hold only letters and digits.
struct AbandonCase {
  const char* name;
  bool watchToEnd;
  bool closeEarly;
};

class AdsAbandonTest : public AdsTest, public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(AdsAbandonTest, AnAbandonedVideoPaysNothing) {
  LocalAdService& ads = LocalAdService::Install();
  ads.rewardedLoadSeconds = 0.0f;
  ads.rewardedWatchSeconds = 1.0f;
  ads.watchToEnd = GetParam().watchToEnd;
  ads.LoadRewardedVideo(kRewarded);
  engine.Step(kFrame);
  ads.ShowRewardedVideo(kRewarded);
  // Stops halfway through the 1 s video, where the early close happens; the 120 frames after it go
  // well past the end for both cases.
  engine.RunFrames(30, kFrame);
  if (GetParam().closeEarly) ads.AbandonRewardedVideo();
  engine.RunFrames(120, kFrame);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(ads.abandonedVideos(), 1);
  EXPECT_EQ(ads.playingRewardedVideo(), -1);
}

INSTANTIATE_TEST_SUITE_P(Ways, AdsAbandonTest,
                         ::testing::Values(AbandonCase{"ClosedByThePlayer", true, true},
                                           AbandonCase{"NeverWatchedToEnd", false, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AdsTest, ShowWithoutALoadedVideoPlaysNothing) {
  LocalAdService& ads = LocalAdService::Install();
  ads.ShowRewardedVideo(kRewarded);
  // A full minute of frames, so a show that was queued instead of dropped would have time to play.
  engine.RunFrames(60 * 60, kFrame);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(ads.playingRewardedVideo(), -1);
  EXPECT_EQ(ads.Count(AdRequestKind::ShowRewardedVideo, kRewarded), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "no rewarded video ready at placement 7"));
}

// Callers load the next video right after a show: a load during playback must be ready for the
// next show, and a handler may show it from inside the completion.
int chainedShows = 0;
void ShowNextFromHandler() {
  // The counter goes down on each call, which ends the chain: from 1, the first completion shows
  // another video and the second does not.
  if (chainedShows-- > 0) AdService::Instance()->ShowRewardedVideo(kRewarded);
}

TEST_F(AdsTest, CompletionHandlerMayShowTheNextVideo) {
  LocalAdService& ads = LocalAdService::Install();
  ads.rewardedLoadSeconds = 0.5f;
  ads.rewardedWatchSeconds = 1.0f;
  chainedShows = 1;
  AdService::OnRewardedVideoCompletedEvent.Add(&ShowNextFromHandler);
  ads.LoadRewardedVideo(kRewarded);
  engine.RunFrames(30, kFrame);
  ads.ShowRewardedVideo(kRewarded);
  // This video loads in 0.5 s, while the first one plays for 1 s, so it is ready when the handler
  // asks for it.
  ads.LoadRewardedVideo(kRewarded);
  engine.RunFrames(60, kFrame);
  EXPECT_EQ(completions, 1);
  // A show is refused while a video plays, so the service has to end the first one before it
  // raises the event.
  EXPECT_EQ(ads.playingRewardedVideo(), kRewarded);
  engine.RunFrames(60, kFrame);
  EXPECT_EQ(completions, 2);
}

TEST_F(AdsTest, BannerViewsShowAndHideIndependently) {
  LocalAdService& ads = LocalAdService::Install();
  const AdView top = AdView::Create();
  const AdView rect = AdView::Create();
  ASSERT_NE(top, rect);
  ads.ShowBanner(0, top);
  ads.ShowBanner(1, rect);
  EXPECT_EQ(ads.ShownPlacement(top), 0);
  EXPECT_EQ(ads.ShownPlacement(rect), 1);
  ads.HideBanner(top);
  EXPECT_EQ(ads.ShownPlacement(top), -1);
  EXPECT_EQ(ads.ShownPlacement(rect), 1);
  ads.ShowBanner(3, rect);
  EXPECT_EQ(ads.ShownPlacement(rect), 3) << "a view shows one banner at a time";
  ASSERT_EQ(ads.shownViews().size(), 1u);
  ads.HideBanner(top);  // hiding an empty view is harmless
  // Both hide requests are counted, including the one on the view that was already empty.
  EXPECT_EQ(ads.Count(AdRequestKind::HideBanner), 2);
}

TEST_F(AdsTest, InterstitialsAndStartUpAreRecorded) {
  LocalAdService& ads = LocalAdService::Install();
  ads.RegisterTestDevice("device-1");
  ads.RegisterTestDevice("device-1");
  ads.Initialize(true);
  for (int placement : {2, 3, 4, 3}) ads.ShowInterstitial(placement);
  EXPECT_TRUE(ads.initialized());
  EXPECT_TRUE(ads.userConsent());
  EXPECT_EQ(ads.testDevices(), std::vector<std::string>{"device-1"});
  EXPECT_EQ(ads.Count(AdRequestKind::ShowInterstitial, 3), 2);
  EXPECT_EQ(ads.Count(AdRequestKind::ShowInterstitial), 4);
  // Two device registrations, one initialisation and four interstitials. The repeated registration
  // is recorded as a request although the device list keeps a single entry.
  ASSERT_EQ(ads.recentRequests().size(), 7u);
  EXPECT_EQ(ads.recentRequests().back().kind, AdRequestKind::ShowInterstitial);
  EXPECT_EQ(ads.recentRequests().back().placement, 3);
}

TEST_F(AdsTest, RecentRequestLogIsBounded) {
  LocalAdService& ads = LocalAdService::Install();
  const int calls = static_cast<int>(LocalAdService::kRecentRequests) + 10;
  for (int i = 0; i < calls; ++i) ads.ShowInterstitial(i);
  EXPECT_EQ(ads.recentRequests().size(), LocalAdService::kRecentRequests);
  // Ten calls more than the log holds push out placements 0 to 9, so the oldest one left is 10.
  // The count does not depend on the log and still covers all calls.
  EXPECT_EQ(ads.recentRequests().front().placement, 10);
  EXPECT_EQ(ads.Count(AdRequestKind::ShowInterstitial), calls);
}

TEST_F(AdsTest, NativeAdShowsWhileItsObjectIsActive) {
  LocalAdService& ads = LocalAdService::Install();
  GameObject& go = GameObject::Create("Native");
  // The ad is shown when its object becomes active, so the object stays inactive until the
  // placement index has been set.
  go.SetActive(false);
  NativeAd& native = go.AddComponent<NativeAd>();
  native.placementIndex = 5;
  go.SetActive(true);
  EXPECT_EQ(ads.ShownPlacement(native.view()), 5);
  go.SetActive(false);
  EXPECT_EQ(ads.ShownPlacement(native.view()), -1);
  EXPECT_EQ(ads.Count(AdRequestKind::HideNativeAd, 5), 1);
}

// With no service installed, being added, hidden and shown again must each pass without an
// exception in the log.
TEST_F(AdsTest, NativeAdWithoutServiceDoesNothing) {
  GameObject& go = GameObject::Create("Native");
  go.AddComponent<NativeAd>();
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
}

}  // namespace
}  // namespace fieldops

/*
 * Covers the path from game code to the ad service: KestrelAdsHandler owns a top and a rectangle
 * banner view, ShowHideBannerAds swaps them as a panel opens and closes, and ADSHelper serves the
 * ad buttons. Calls end in LocalAdService, whose request list and shown placements the tests read
 * back. The handler is a single instance that outlives scene loads, so several tests deal with how
 * it is found, kept or removed as a duplicate. Others run without a service or without a handler,
 * where calls must be skipped quietly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/global_strings_container.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_manager.h"
#include "engine/time/time.h"
#include "kits/ads/ad_service.h"
#include "kits/ads/local_ad_service.h"
#include "services/ads_helper.h"
#include "services/kestrel_ads_handler.h"
#include "services/show_hide_banner_ads.h"

namespace fieldops {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AdsFixture : public ::testing::Test {
 protected:
  LogCapture log;  // keeps the console quiet
  Engine engine;
};

// The handler and the service as the first scene of the build leaves them.
class KestrelAdsHandlerTest : public AdsFixture {
 protected:
  void SetUp() override {
    // Installed before the handler exists, so the service is there when the handler obtains its
    // banner views.
    ads = &LocalAdService::Install();
    GameObject& go = GameObject::Create("AdsHandler");
    handler = &go.AddComponent<KestrelAdsHandler>();
    engine.Step(kFrame);
  }
  // Gives the placement on show in the top view, or -1 when that view shows nothing.
  int TopShown() const { return ads->ShownPlacement(handler->topBannerView); }
  int RectShown() const { return ads->ShownPlacement(handler->rectBannerView); }

  LocalAdService* ads = nullptr;
  KestrelAdsHandler* handler = nullptr;
};

// The views must differ, because showing or hiding goes by view: with one shared view, hiding the
// top banner would hide the rectangle too.
TEST_F(KestrelAdsHandlerTest, FirstHandlerRegistersWithTwoDistinctViewsAndSurvivesLoads) {
  EXPECT_EQ(KestrelAdsHandler::_instance.get(), handler);
  EXPECT_EQ(KestrelAdsHandler::Instance(), handler);
  EXPECT_TRUE(handler->topBannerView.valid());
  EXPECT_TRUE(handler->rectBannerView.valid());
  EXPECT_NE(handler->topBannerView, handler->rectBannerView);
  EXPECT_TRUE(handler->gameObject().isPersistent());
}

// The top view shows placement 0 and the rectangle placement 1. Hiding the first must leave the
// second at 1.
TEST_F(KestrelAdsHandlerTest, TopAndRectBannersAreShownAndHiddenIndependently) {
  handler->ShowTopBanner(GlobalStringsContainer::TOPSIMPLEBANNERINDEX);
  handler->ShowRectBanner(GlobalStringsContainer::MEDIUMRECTBANNERINDEX);
  EXPECT_EQ(TopShown(), 0);
  EXPECT_EQ(RectShown(), 1);
  handler->HideTopBanner();
  EXPECT_EQ(TopShown(), -1);
  EXPECT_EQ(RectShown(), 1);
  handler->HideRectBanner();
  EXPECT_EQ(RectShown(), -1);
}

// The handler passes calls on and reports what the service knows. Video 7 is not ready until the
// service has been asked to load it and the load time has passed; the extra 0.1 s steps clearly
// beyond that moment.
TEST_F(KestrelAdsHandlerTest, InterstitialAndRewardedCallsReachTheService) {
  handler->ShowInterstial(6);
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial, 6), 1);
  EXPECT_FALSE(handler->IsRewardedVideoAvaliable(7));
  ads->LoadRewardedVideo(7);
  engine.RunFor(ads->rewardedLoadSeconds + 0.1);
  EXPECT_TRUE(handler->IsRewardedVideoAvaliable(7));
  handler->ShowRewardedVideo(7);
  EXPECT_EQ(ads->playingRewardedVideo(), 7);
}

// Whatever the top banner did before, a panel coming and going leaves it showing at placement 0.
TEST_F(KestrelAdsHandlerTest, BannerPanelSwapsToRectangleAndRestoresTopBanner) {
  for (bool topShownBefore : {true, false}) {
    SCOPED_TRACE(topShownBefore ? "top banner shown before" : "top banner not shown before");
    // Puts the rectangle back to hidden, so both rounds start from the same state apart from the
    // top banner.
    handler->HideRectBanner();
    if (topShownBefore) {
      handler->ShowTopBanner(0);
    } else {
      handler->HideTopBanner();
    }
    GameObject& panel = GameObject::Create("EndPanel");
    // Inactive while the component is added, so the swap happens at the activation below and not
    // during set-up.
    panel.SetActive(false);
    panel.AddComponent<ShowHideBannerAds>();

    panel.SetActive(true);
    EXPECT_EQ(TopShown(), -1);
    EXPECT_EQ(RectShown(), GlobalStringsContainer::MEDIUMRECTBANNERINDEX);

    panel.SetActive(false);
    EXPECT_EQ(RectShown(), -1);
    EXPECT_EQ(TopShown(), GlobalStringsContainer::TOPSIMPLEBANNERINDEX);
    // Removed before the next round, so that only one panel at a time acts on the banners.
    Object::Destroy(&panel);
    engine.Step(kFrame);
  }
}

// The duplicate must go together with everything on its object, while the first handler keeps the
// very views it had. Showing a banner through the view saved before the load proves that the view
// still works.
TEST_F(KestrelAdsHandlerTest, SecondHandlerInALaterSceneRemovesItsWholeObject) {
  const AdView top = handler->topBannerView;
  const AdView rect = handler->rectBannerView;
  Ref<GameObject> copyObject;
  Ref<ShowHideBannerAds> companion;
  engine.AddScene("Later", [&] {
    GameObject& go = GameObject::Create("AdsHandler");
    go.AddComponent<KestrelAdsHandler>();
    companion = &go.AddComponent<ShowHideBannerAds>();
    copyObject = &go;
  });
  SceneManager::LoadScene("Later");
  engine.Step(kFrame);
  engine.Step(kFrame);

  EXPECT_FALSE(copyObject);
  EXPECT_FALSE(companion);
  EXPECT_EQ(KestrelAdsHandler::Instance(), handler);
  EXPECT_EQ(handler->topBannerView, top);
  EXPECT_EQ(handler->rectBannerView, rect);
  handler->ShowTopBanner(0);
  EXPECT_EQ(ads->ShownPlacement(top), 0);
}

// The early search registers the handler before its creation step has run. That step must then
// recognise itself as the registered instance; if it took itself for a duplicate, it would destroy
// its own object. The second scene has no handler, so finding one there shows that the first
// survived the load.
TEST_F(AdsFixture, InstanceFindsAHandlerBySearchBeforeItsCreationAndKeepsItAcrossLoads) {
  LocalAdService::Install();
  KestrelAdsHandler* foundInBuilder = nullptr;
  KestrelAdsHandler* placed = nullptr;
  engine.AddScene("First", [&] {
    placed = &GameObject::Create("AdsHandler").AddComponent<KestrelAdsHandler>();
    // Asked for while the scene is still being built: the placed handler has not run its
    // creation step yet, so only a search can find it.
    foundInBuilder = KestrelAdsHandler::Instance();
  });
  engine.AddScene("Second", [] { GameObject::Create("Empty"); });
  SceneManager::LoadScene("First");
  engine.Step(kFrame);
  // Needed first, because two null pointers would also satisfy the comparison below.
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(foundInBuilder, placed);
  // Its own creation step found itself registered and kept its object.
  Ref<KestrelAdsHandler> kept = placed;
  SceneManager::LoadScene("Second");
  engine.Step(kFrame);
  engine.Step(kFrame);
  ASSERT_TRUE(kept);
  EXPECT_EQ(KestrelAdsHandler::Instance(), kept.get());
  EXPECT_TRUE(kept->topBannerView.valid());
}

// Asking for the instance does not create one; callers have to expect null.
TEST_F(AdsFixture, InstanceIsEmptyWhenNoHandlerExists) {
  EXPECT_EQ(KestrelAdsHandler::Instance(), nullptr);
}

// Without a service every facade call is skipped; nothing crashes and no video is ready.
TEST_F(AdsFixture, EveryOperationIsSkippedWithoutTheService) {
  // Guards the premise of the test: with a service installed, the calls below would prove nothing
  // about skipping.
  ASSERT_EQ(AdService::Instance(), nullptr);
  GameObject& go = GameObject::Create("AdsHandler");
  KestrelAdsHandler& handler = go.AddComponent<KestrelAdsHandler>();
  ADSHelper& helper = go.AddComponent<ADSHelper>();
  GameObject& panel = GameObject::Create("Panel");
  panel.AddComponent<ShowHideBannerAds>();
  engine.Step(kFrame);
  handler.ShowTopBanner(0);
  handler.ShowRectBanner(1);
  handler.HideTopBanner();
  handler.HideRectBanner();
  handler.ShowInterstial(2);
  handler.ShowRewardedVideo(7);
  EXPECT_FALSE(handler.IsRewardedVideoAvaliable(7));
  helper.ShowInterstial(3);
  helper.ShowRewarded();
  helper.ShowBanner();
  // Closing the panel runs the other half of the banner swap, which must also manage without a
  // service.
  panel.SetActive(false);
  engine.Step(kFrame);
  EXPECT_EQ(log.Count(LogType::Exception), 0);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

class AdsHelperTest : public AdsFixture {
 protected:
  void SetUp() override {
    ads = &LocalAdService::Install();
    GameObject& go = GameObject::Create("AdButtons");
    helper = &go.AddComponent<ADSHelper>();
    engine.Step(kFrame);
  }
  // Copies the requests made after the given position. The caller notes the list's size before
  // acting, and the position stays right only as long as entries are added at the end and none are
  // dropped from the front.
  std::vector<AdRequest> RequestsSince(std::size_t from) const {
    const auto& all = ads->recentRequests();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }
  LocalAdService* ads = nullptr;
  ADSHelper* helper = nullptr;
};

// The frame run in SetUp is enough: the helper asks for video 7 by itself, exactly once.
TEST_F(AdsHelperTest, FirstFrameAsksForARewardedVideo) {
  EXPECT_EQ(ads->Count(AdRequestKind::LoadRewardedVideo, 7), 1);
}

// ShowRewarded does not check for a ready video. It sends the show request first and then asks for
// the next load, and the exact count of two rules out any other request.
TEST_F(AdsHelperTest, ShowRewardedWithNoVideoLoadedStillShowsThenLoads) {
  engine.Step(kFrame);  // the first load is still pending: nothing is available
  ASSERT_FALSE(ads->IsRewardedVideoAvailable(7));
  const std::size_t before = ads->recentRequests().size();
  helper->ShowRewarded();
  const std::vector<AdRequest> calls = RequestsSince(before);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, AdRequestKind::ShowRewardedVideo);
  EXPECT_EQ(calls[0].placement, 7);
  EXPECT_EQ(calls[1].kind, AdRequestKind::LoadRewardedVideo);
  EXPECT_EQ(calls[1].placement, 7);
}

TEST_F(AdsHelperTest, InterstitialAndBannerButtons) {
  helper->ShowInterstial(4);
  EXPECT_EQ(ads->Count(AdRequestKind::ShowInterstitial, 4), 1);
  // No handler in this scene: the banner button does nothing.
  helper->ShowBanner();
  EXPECT_EQ(ads->Count(AdRequestKind::ShowBanner), 0);
  // No frame is run after this, so the handler must be reachable and its top view usable as soon
  // as it has been added.
  KestrelAdsHandler& handler = GameObject::Create("AdsHandler").AddComponent<KestrelAdsHandler>();
  helper->ShowBanner();
  EXPECT_EQ(ads->ShownPlacement(handler.topBannerView), 0);
}

// A plain function with a counter outside the test, because the event is given a function address
// and the same address is needed to remove it again.
int completions = 0;
void CountCompletion() { ++completions; }

// End screens freeze the game; the video watched there must still pay out.
TEST_F(AdsHelperTest, RewardedVideoCompletesWhileTheGameIsFrozen) {
  completions = 0;
  AdService::OnRewardedVideoCompletedEvent.Add(&CountCompletion);
  // With game time stopped, both the load and the viewing must advance on real time, or the
  // availability check below would fail.
  Time::SetTimeScale(0.0f);
  engine.RunFor(ads->rewardedLoadSeconds + 0.1);
  ASSERT_TRUE(KestrelAdsHandler::Instance() == nullptr);
  ASSERT_TRUE(ads->IsRewardedVideoAvailable(7));
  helper->ShowRewarded();
  // Half a second before the end nothing may be paid out. The next 1.0 s goes 0.5 s past the end
  // and must give exactly one completion, and a further full viewing time must not add a second.
  engine.RunFor(ads->rewardedWatchSeconds - 0.5);
  EXPECT_EQ(completions, 0);
  engine.RunFor(1.0);
  EXPECT_EQ(completions, 1);
  engine.RunFor(ads->rewardedWatchSeconds + 1.0);
  EXPECT_EQ(completions, 1);
  // The event is shared by the whole program, so a handler left on it would go on counting in
  // later tests.
  AdService::OnRewardedVideoCompletedEvent.Remove(&CountCompletion);
}

}  // namespace
}  // namespace fieldops

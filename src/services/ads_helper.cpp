/*
 * Forwards ad requests to service singletons, looked up again on each call so that a missing one
 * is simply skipped. Rewarded videos follow a fixed order: test readiness, show, then load the
 * next. RewardedVideoRequest adds a single flag, set by Show and consumed by TakeCompletion, that
 * ties a completion to the screen that asked.
 */
#include "services/ads_helper.h"

#include <string>

#include "core/global_strings_container.h"
#include "engine/debug.h"
#include "kits/ads/ad_service.h"
#include "services/kestrel_ads_handler.h"

namespace fieldops {

namespace ads {

namespace {

constexpr int kRewardedVideo = GlobalStringsContainer::REWARDEDVIDEOINDEX;

/// For a caller that found a video ready: the next one loads while this one plays.
void ShowReadyVideoAndLoadNext() {
  // Not tested for null: both callers have just had true from RewardedVideoReady, which is false
  // without a service.
  AdService* service = AdService::Instance();
  service->ShowRewardedVideo(kRewardedVideo);
  service->LoadRewardedVideo(kRewardedVideo);
}

}  // namespace

void ShowInterstitial(int placement) {
  if (AdService* service = AdService::Instance()) service->ShowInterstitial(placement);
}

void ShowLoggedInterstitial(int placement) {
  ShowInterstitial(placement);
  Debug::Log("Game Ad Index " + std::to_string(placement));
}

bool RewardedVideoReady() {
  const AdService* service = AdService::Instance();
  return service != nullptr && service->IsRewardedVideoAvailable(kRewardedVideo);
}

void LoadRewardedVideo() {
  if (AdService* service = AdService::Instance()) service->LoadRewardedVideo(kRewardedVideo);
}

bool ShowRewardedVideoIfReady() {
  if (!RewardedVideoReady()) return false;
  ShowReadyVideoAndLoadNext();
  return true;
}

bool RewardedVideoRequest::Show() {
  // Leaves pending_ untouched, so an earlier request still waiting for its completion is kept.
  if (!RewardedVideoReady()) return false;
  // Asked for before it shows: a service that completes at once still pays this request.
  pending_ = true;
  ShowReadyVideoAndLoadNext();
  return true;
}

bool RewardedVideoRequest::TakeCompletion() {
  // The flag is not a count: two shows before a completion still give one true, and a second
  // notice gives false.
  if (!pending_) return false;
  pending_ = false;
  return true;
}

}  // namespace ads

// Loads ahead, since a video has to be loaded before it can be ready.
void ADSHelper::Start() { ads::LoadRewardedVideo(); }

void ADSHelper::ShowInterstial(int i) { ads::ShowInterstitial(i); }

void ADSHelper::ShowRewarded() {
  if (AdService* service = AdService::Instance()) {
    service->ShowRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
    service->LoadRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
  }
}

void ADSHelper::ShowBanner() {
  // Banners go through a different singleton from the other ads, with its own null test.
  if (KestrelAdsHandler* handler = KestrelAdsHandler::Instance()) {
    handler->ShowTopBanner(GlobalStringsContainer::TOPSIMPLEBANNERINDEX);
  }
}

}  // namespace fieldops

/*
 * Forwards banner, interstitial and rewarded-video requests to the ad service, passing the
 * caller's index through unchanged and pairing each banner call with its own view. Awake or
 * Instance, whichever runs first, registers the handler that survives scene loads, and Awake
 * destroys the object of a different copy. The service is looked up again on each call, so no
 * pointer to it is kept here.
 */
#include "services/kestrel_ads_handler.h"

#include "engine/objects/game_object.h"
#include "kits/ads/ad_service.h"

namespace fieldops {

KestrelAdsHandler* KestrelAdsHandler::Instance() {
  if (!_instance) {
    if (KestrelAdsHandler* found = Object::FindObjectOfType<KestrelAdsHandler>()) {
      _instance = found;
      Object::DontDestroyOnLoad(&found->gameObject());
    }
  }
  return _instance.get();
}

void KestrelAdsHandler::Awake() {
  // Views first, also in a copy about to remove itself: a view costs nothing until shown.
  topBannerView = AdView::Create();
  rectBannerView = AdView::Create();
  if (!_instance) {
    _instance = this;
    Object::DontDestroyOnLoad(&gameObject());
    return;
  }
  // Instance() may already have registered this same object before its Awake ran, so a filled
  // _instance does not prove a duplicate. Without the comparison the handler would destroy itself.
  if (_instance.get() != this) Object::Destroy(&gameObject());
}

void KestrelAdsHandler::ShowTopBanner(int index) {
  if (AdService* ads = AdService::Instance()) ads->ShowBanner(index, topBannerView);
}

void KestrelAdsHandler::ShowRectBanner(int index) {
  if (AdService* ads = AdService::Instance()) ads->ShowBanner(index, rectBannerView);
}

void KestrelAdsHandler::HideTopBanner() {
  if (AdService* ads = AdService::Instance()) ads->HideBanner(topBannerView);
}

void KestrelAdsHandler::HideRectBanner() {
  if (AdService* ads = AdService::Instance()) ads->HideBanner(rectBannerView);
}

void KestrelAdsHandler::ShowInterstial(int index) {
  if (AdService* ads = AdService::Instance()) ads->ShowInterstitial(index);
}

void KestrelAdsHandler::ShowRewardedVideo(int index) {
  if (AdService* ads = AdService::Instance()) ads->ShowRewardedVideo(index);
}

bool KestrelAdsHandler::IsRewardedVideoAvaliable(int index) const {
  const AdService* ads = AdService::Instance();
  return ads != nullptr && ads->IsRewardedVideoAvailable(index);
}

}  // namespace fieldops

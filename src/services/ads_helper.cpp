#include "services/ads_helper.h"

#include "core/global_strings_container.h"
#include "kits/ads/ad_service.h"
#include "services/kestrel_ads_handler.h"

namespace fieldops {

void ADSHelper::Start() {
  if (AdService* ads = AdService::Instance()) {
    ads->LoadRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
  }
}

void ADSHelper::ShowInterstial(int i) {
  if (AdService* ads = AdService::Instance()) ads->ShowInterstitial(i);
}

void ADSHelper::ShowRewarded() {
  if (AdService* ads = AdService::Instance()) {
    ads->ShowRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
    ads->LoadRewardedVideo(GlobalStringsContainer::REWARDEDVIDEOINDEX);
  }
}

void ADSHelper::ShowBanner() {
  if (KestrelAdsHandler* handler = KestrelAdsHandler::Instance()) {
    handler->ShowTopBanner(GlobalStringsContainer::TOPSIMPLEBANNERINDEX);
  }
}

}  // namespace fieldops

#include "services/show_hide_banner_ads.h"

#include "core/global_strings_container.h"
#include "kits/ads/ad_service.h"
#include "services/kestrel_ads_handler.h"

namespace fieldops {

void ShowHideBannerAds::OnEnable() {
  if (AdService::Instance() == nullptr) return;
  KestrelAdsHandler* handler = KestrelAdsHandler::Instance();
  if (handler == nullptr) return;
  handler->HideTopBanner();
  handler->ShowRectBanner(GlobalStringsContainer::MEDIUMRECTBANNERINDEX);
}

void ShowHideBannerAds::OnDisable() {
  if (AdService::Instance() == nullptr) return;
  KestrelAdsHandler* handler = KestrelAdsHandler::Instance();
  if (handler == nullptr) return;
  // The top banner returns even if it was not showing before: nothing else in the game brings
  // it back once a panel has taken its place.
  handler->HideRectBanner();
  handler->ShowTopBanner(GlobalStringsContainer::TOPSIMPLEBANNERINDEX);
}

}  // namespace fieldops

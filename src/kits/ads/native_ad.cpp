/*
 * Ties an ad to the object's active state: Awake makes the view that enabling shows and disabling
 * hides.
 */
#include "kits/ads/native_ad.h"

#include "kits/ads/ad_service.h"

namespace fieldops {

void NativeAd::Awake() { view_ = AdView::Create(); }

void NativeAd::OnEnable() {
  if (AdService* ads = AdService::Instance()) ads->ShowNativeAd(placementIndex, view_);
}

void NativeAd::OnDisable() {
  if (AdService* ads = AdService::Instance()) ads->HideNativeAd(view_);
}

}  // namespace fieldops

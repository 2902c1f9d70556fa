#pragma once
// KestrelAdsHandler: the persistent owner of the game's two banner views and the thin wrapper
// through which screens talk to the ad-mediation service.
//
// Two views let the top banner and the rectangle banner be shown and hidden independently (a
// panel can swap one for the other without the service forgetting either). Every operation is
// skipped when no ad service exists: ads are optional, and a build or test without them must
// play the same.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "kits/ads/ad_view.h"

namespace fieldops {

class KestrelAdsHandler final : public Component {
 public:
  /// The view of the top banner.
  AdView topBannerView;
  /// The view of the rectangle banner.
  AdView rectBannerView;

  /// The one live handler; reads empty once it is destroyed.
  static inline Ref<KestrelAdsHandler> _instance;

  /// The live handler. When none is registered yet, the loaded scenes are searched for one,
  /// which is then registered and kept across scene loads. Null when there is none at all;
  /// callers skip their banner request then.
  static KestrelAdsHandler* Instance();

  void ShowTopBanner(int index);
  void ShowRectBanner(int index);
  void HideTopBanner();
  void HideRectBanner();
  void ShowInterstial(int index);
  void ShowRewardedVideo(int index);
  /// The service's answer; false when there is no service.
  bool IsRewardedVideoAvaliable(int index) const;

  KestrelAdsHandler() = default;
  KestrelAdsHandler(const KestrelAdsHandler& other) = default;

 protected:
  void Awake() override;
};

}  // namespace fieldops

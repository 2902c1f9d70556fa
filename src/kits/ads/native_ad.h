#pragma once
// NativeAd: a native ad drawn by the ad-mediation service while its object is showing. The
// placement index is written before the object is shown (the ad test panel does so).

#include "engine/objects/component.h"
#include "kits/ads/ad_view.h"

namespace fieldops {

class NativeAd final : public Component {
 public:
  /// The placement shown the next time the object is activated.
  int placementIndex = 1;

  /// The view the service draws into; every copy gets its own.
  AdView view() const { return view_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AdView view_;
};

}  // namespace fieldops

#pragma once
// AdService: the ad-mediation service as the game sees it. Placements are numbers configured in
// the service (which format, network, size and position each index has); the game only names
// them and asks for ads to be loaded, shown or hidden.
//
// The service is a component on a surviving object so that it lives with the Engine and ticks
// with the frame. At most one is the instance: the first to wake. Callers test for it:
//
//   if (AdService* ads = AdService::Instance()) ads->ShowInterstitial(2);
//
// A service that is never installed, or was destroyed, reads as absent. Rewards arrive through
// OnRewardedVideoCompletedEvent, which is static so that screens can subscribe in OnEnable
// whether or not a service exists yet.
//
// An integrator plugs a real network in by deriving from AdService and adding that component in
// place of LocalAdService; nothing in the game changes.

#include <string_view>

#include "engine/objects/component.h"
#include "engine/time/event.h"
#include "engine/objects/object.h"
#include "kits/ads/ad_view.h"

namespace fieldops {

class AdService : public Component {
 public:
  /// The live service, or null when none exists.
  static AdService* Instance() { return instance_.get(); }

  /// Raised once for each rewarded video watched to the end, on the main thread. A video that
  /// is closed early raises nothing.
  static inline Event<> OnRewardedVideoCompletedEvent;

  /// Marks the device as a test device: the networks serve it test ads only.
  virtual void RegisterTestDevice(std::string_view deviceId) = 0;
  /// Starts the service with the player's consent to personalised ads. Returns at once; the
  /// game does not wait for the networks.
  virtual void Initialize(bool userConsent) = 0;

  /// Shows the banner of `placement` in `view`, replacing whatever that view showed.
  virtual void ShowBanner(int placement, AdView view) = 0;
  /// Removes the banner of `view` from the screen; a view showing nothing is left alone.
  virtual void HideBanner(AdView view) = 0;

  /// Shows a full-screen ad; the game carries on at once.
  virtual void ShowInterstitial(int placement) = 0;

  /// Asks for a rewarded video; a later IsRewardedVideoAvailable may then succeed.
  virtual void LoadRewardedVideo(int placement) = 0;
  /// Whether a video of `placement` can be shown now.
  virtual bool IsRewardedVideoAvailable(int placement) const = 0;
  /// Plays the loaded video of `placement`. The reward comes later, through
  /// OnRewardedVideoCompletedEvent; without a loaded video nothing plays.
  virtual void ShowRewardedVideo(int placement) = 0;

  /// A native ad of `placement` drawn in `view` (NativeAd calls these as it shows and hides).
  virtual void ShowNativeAd(int placement, AdView view) = 0;
  virtual void HideNativeAd(AdView view) = 0;

 protected:
  AdService() = default;
  AdService(const AdService& other) = default;

  /// Becomes the instance when there is none, and then survives scene loads. A subclass that
  /// overrides Awake calls this first.
  void Awake() override;

 private:
  static inline Ref<AdService> instance_;
};

}  // namespace fieldops

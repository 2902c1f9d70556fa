#pragma once
// The one way the game calls the ad service: where each interstitial shows, the interstitial that
// is written to the log, and the rewarded video a screen asks for and alone gets paid for. Every
// call does nothing when no ad service exists: ads are optional, and a build or test without them
// must play the same.
//
// ADSHelper: ad operations for authors to bind to buttons. No game code calls it.

#include "engine/objects/component.h"

namespace fieldops {

namespace ads {

/// Interstitial placements, one per moment of the game that shows one.
inline constexpr int kWeaponSelectionInterstitial = 2;
inline constexpr int kMapInterstitial = 3;
inline constexpr int kLevelListInterstitial = 4;
inline constexpr int kNextLevelInterstitial = 3;
inline constexpr int kPauseInterstitial = 6;
inline constexpr int kEndOfMissionInterstitial = 6;

/// Shows the interstitial of `placement`.
void ShowInterstitial(int placement);
/// Shows the interstitial of `placement` and writes "Game Ad Index <placement>" to the log,
/// service or not, so a run's log says which placements the player passed.
void ShowLoggedInterstitial(int placement);

/// Whether the game's rewarded video is ready; false without a service.
bool RewardedVideoReady();
/// Asks the service to load the game's rewarded video.
void LoadRewardedVideo();
/// Shows the game's rewarded video if one is ready, then asks for the next one at once; false
/// (and nothing shown) when none is ready.
bool ShowRewardedVideoIfReady();

/// A rewarded video one screen asked for. The service's completion notice does not say which
/// video ended and several screens offer videos, so each pays only for the video it asked for,
/// once.
class RewardedVideoRequest {
 public:
  /// Shows the video if one is ready and remembers that it was asked for here; false when none
  /// is ready (nothing changes then).
  bool Show();
  /// On the completion notice: true once for a video asked for here, false otherwise.
  bool TakeCompletion();
  /// Forgets the request: a video still playing pays nothing.
  void Cancel() { pending_ = false; }
  /// Whether a video asked for here has not completed yet.
  bool pending() const { return pending_; }

 private:
  bool pending_ = false;
};

}  // namespace ads

class ADSHelper final : public Component {
 public:
  void ShowInterstial(int i);
  /// Shows the rewarded video without testing its availability, then at once asks for the next
  /// one, so a button pressed too early still leaves a video loading.
  void ShowRewarded();
  void ShowBanner();

 protected:
  void Start() override;
};

}  // namespace fieldops

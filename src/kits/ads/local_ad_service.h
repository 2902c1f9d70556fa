#pragma once
// LocalAdService: the ad-mediation service of a build without ad networks. It simulates what the
// game relies on, in real (unscaled) time, because ads are watched while the game is frozen:
//
// - a rewarded video becomes available `rewardedLoadSeconds` after its load request;
// - a shown video plays for `rewardedWatchSeconds` and then raises the completion event, unless
//   it is abandoned first (AbandonRewardedVideo, or `watchToEnd` false);
// - banners, native ads and interstitials are recorded, so tests and the terminal front end can
//   see what would be on screen.
//
// Requests are kept in a short log of the latest calls and in counters per kind and placement,
// so a long autoplay run does not grow memory.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/object.h"
#include "kits/ads/ad_service.h"

namespace fieldops {

enum class AdRequestKind {
  RegisterTestDevice,
  Initialize,
  ShowBanner,
  HideBanner,
  ShowInterstitial,
  LoadRewardedVideo,
  ShowRewardedVideo,
  ShowNativeAd,
  HideNativeAd,
};

/// One call made to the service. `placement` is -1 for calls without one.
struct AdRequest {
  AdRequestKind kind = AdRequestKind::Initialize;
  int placement = -1;
  double realTime = 0.0;  // Time::unscaledTime when the call was made
};

class LocalAdService final : public AdService {
 public:
  /// Real seconds from a load request until the video can be shown.
  float rewardedLoadSeconds = 2.0f;
  /// Real seconds a shown video plays before it counts as watched.
  float rewardedWatchSeconds = 15.0f;
  /// When false every video is closed just before its end, so no reward follows.
  bool watchToEnd = true;
  /// Shown exactly while a video plays: a full-screen cover above every screen, so nothing under
  /// the video takes a press (a Restart under the double-coins video would end the mission that
  /// is to be paid when the video ends). Optional.
  Ref<GameObject> videoCover;

  /// Creates a surviving object "AdMediation" carrying a new service, which becomes the instance
  /// unless one exists already. Needs a live Engine.
  static LocalAdService& Install();

  void RegisterTestDevice(std::string_view deviceId) override;
  void Initialize(bool userConsent) override;
  void ShowBanner(int placement, AdView view) override;
  void HideBanner(AdView view) override;
  void ShowInterstitial(int placement) override;
  void LoadRewardedVideo(int placement) override;
  bool IsRewardedVideoAvailable(int placement) const override;
  void ShowRewardedVideo(int placement) override;
  void ShowNativeAd(int placement, AdView view) override;
  void HideNativeAd(AdView view) override;

  /// The player closes the playing video before its end: no completion event.
  void AbandonRewardedVideo();

  // --- What is on screen, for tests and the terminal front end ---

  bool initialized() const { return initialized_; }
  bool userConsent() const { return userConsent_; }
  const std::vector<std::string>& testDevices() const { return testDevices_; }
  /// The placement shown in `view` (banner or native), or -1 when it shows nothing.
  int ShownPlacement(AdView view) const;
  /// Every view that shows something, with its placement, in the order they were shown.
  struct ShownView {
    AdView view;
    int placement = -1;
    bool native = false;
  };
  const std::vector<ShownView>& shownViews() const { return shownViews_; }
  /// Placement of the video playing now, or -1.
  int playingRewardedVideo() const { return playing_.placement; }
  /// Whether a load request of `placement` is still waiting for its video.
  bool IsRewardedVideoLoading(int placement) const;

  /// Calls of `kind` (at `placement`, or at any placement when -1) since the service was made.
  int Count(AdRequestKind kind, int placement = -1) const;
  /// The latest calls, oldest first; at most kRecentRequests.
  static constexpr std::size_t kRecentRequests = 128;
  const std::vector<AdRequest>& recentRequests() const { return recent_; }
  /// Videos that began to play (a refused show is not one), watched to the end, abandoned.
  int startedVideos() const { return startedVideos_; }
  int completedVideos() const { return completedVideos_; }
  int abandonedVideos() const { return abandonedVideos_; }

  LocalAdService() = default;
  LocalAdService(const LocalAdService& other) = default;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Counter {
    AdRequestKind kind;
    int placement;
    int count;
  };
  struct VideoLoad {
    int placement = -1;
    double readyAt = 0.0;  // unscaled time
  };
  struct Playing {
    int placement = -1;
    double endsAt = 0.0;
  };

  void Note(AdRequestKind kind, int placement);
  void SetShown(AdView view, int placement, bool native);
  void ClearShown(AdView view, bool native);
  const VideoLoad* FindLoad(int placement) const;
  void StopPlaying();

  bool initialized_ = false;
  bool userConsent_ = false;
  std::vector<std::string> testDevices_;
  std::vector<ShownView> shownViews_;
  std::vector<VideoLoad> loads_;
  Playing playing_;
  std::vector<Counter> counters_;
  std::vector<AdRequest> recent_;
  int startedVideos_ = 0;
  int completedVideos_ = 0;
  int abandonedVideos_ = 0;
};

}  // namespace fieldops

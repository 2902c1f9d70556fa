/*
 * Simulates an ad network against the unscaled clock and records what was asked of it. A rewarded
 * video starts as an entry in loads_, moves to playing_ when shown, and is ended by Update or by
 * an early close. Loads need no ticking, since readiness is worked out from a stored time at each
 * query. Requests are noted before they are checked, so refused ones count too.
 */
#include "kits/ads/local_ad_service.h"

#include <algorithm>
#include <string>

#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/time/time.h"

namespace fieldops {

namespace {

// Frame times are sums of float-sized steps; a wait of exactly N frames must not miss its frame
// by a rounding error.
constexpr double kTimeSlack = 1e-6;

double Now() { return Time::unscaledTimeAsDouble(); }

}  // namespace

LocalAdService& LocalAdService::Install() {
  GameObject& go = GameObject::Create("AdMediation");
  Object::DontDestroyOnLoad(&go);
  return go.AddComponent<LocalAdService>();
}

void LocalAdService::Awake() {
  AdService::Awake();
  recent_.reserve(kRecentRequests);
}

// The log drops its oldest entry once it holds 128, while counters_ keeps one running total per
// kind and placement, so Count stays exact after old entries have gone.
void LocalAdService::Note(AdRequestKind kind, int placement) {
  if (recent_.size() == kRecentRequests) recent_.erase(recent_.begin());
  recent_.push_back(AdRequest{kind, placement, Now()});
  for (Counter& c : counters_) {
    if (c.kind == kind && c.placement == placement) {
      ++c.count;
      return;
    }
  }
  counters_.push_back(Counter{kind, placement, 1});
}

int LocalAdService::Count(AdRequestKind kind, int placement) const {
  int total = 0;
  for (const Counter& c : counters_) {
    // -1 matches every placement, including requests that were themselves noted under -1.
    if (c.kind == kind && (placement == -1 || c.placement == placement)) total += c.count;
  }
  return total;
}

void LocalAdService::RegisterTestDevice(std::string_view deviceId) {
  Note(AdRequestKind::RegisterTestDevice, -1);
  if (std::find(testDevices_.begin(), testDevices_.end(), deviceId) == testDevices_.end()) {
    testDevices_.emplace_back(deviceId);
  }
}

void LocalAdService::Initialize(bool userConsent) {
  Note(AdRequestKind::Initialize, -1);
  initialized_ = true;
  userConsent_ = userConsent;
}

// A view has at most one entry: showing again overwrites it in place, so it keeps its position,
// and a banner can turn into a native ad. The empty handle is not tracked.
void LocalAdService::SetShown(AdView view, int placement, bool native) {
  if (!view.valid()) return;
  for (ShownView& s : shownViews_) {
    if (s.view == view) {
      s.placement = placement;
      s.native = native;
      return;
    }
  }
  shownViews_.push_back(ShownView{view, placement, native});
}

// The format must match as well, so hiding a banner leaves a native ad in the same view alone.
void LocalAdService::ClearShown(AdView view, bool native) {
  std::erase_if(shownViews_,
                [&](const ShownView& s) { return s.view == view && s.native == native; });
}

int LocalAdService::ShownPlacement(AdView view) const {
  for (const ShownView& s : shownViews_) {
    if (s.view == view) return s.placement;
  }
  return -1;
}

void LocalAdService::ShowBanner(int placement, AdView view) {
  Note(AdRequestKind::ShowBanner, placement);
  SetShown(view, placement, false);
}

void LocalAdService::HideBanner(AdView view) {
  // Looked up before ClearShown, which would leave only -1 to log.
  Note(AdRequestKind::HideBanner, ShownPlacement(view));
  ClearShown(view, false);
}

void LocalAdService::ShowNativeAd(int placement, AdView view) {
  Note(AdRequestKind::ShowNativeAd, placement);
  SetShown(view, placement, true);
}

void LocalAdService::HideNativeAd(AdView view) {
  Note(AdRequestKind::HideNativeAd, ShownPlacement(view));
  ClearShown(view, true);
}

void LocalAdService::ShowInterstitial(int placement) {
  Note(AdRequestKind::ShowInterstitial, placement);
}

// The pointer goes into loads_, so adding or erasing a load invalidates it; use it at once.
const LocalAdService::VideoLoad* LocalAdService::FindLoad(int placement) const {
  for (const VideoLoad& l : loads_) {
    if (l.placement == placement) return &l;
  }
  return nullptr;
}

void LocalAdService::LoadRewardedVideo(int placement) {
  Note(AdRequestKind::LoadRewardedVideo, placement);
  // A request while one is loading or ready keeps that one: asking again does not restart
  // the wait, as callers load after every show and at every screen start.
  if (FindLoad(placement) != nullptr) return;
  // With the default 2 seconds, a request at 10.0 is ready at 12.0. A negative setting counts as
  // no wait.
  loads_.push_back(VideoLoad{placement, Now() + std::max(0.0, double{rewardedLoadSeconds})});
}

bool LocalAdService::IsRewardedVideoLoading(int placement) const {
  const VideoLoad* l = FindLoad(placement);
  return l != nullptr && l->readyAt > Now() + kTimeSlack;
}

bool LocalAdService::IsRewardedVideoAvailable(int placement) const {
  const VideoLoad* l = FindLoad(placement);
  return l != nullptr && l->readyAt <= Now() + kTimeSlack;
}

void LocalAdService::ShowRewardedVideo(int placement) {
  Note(AdRequestKind::ShowRewardedVideo, placement);
  if (playing_.placement != -1) {
    Debug::LogWarning("Ads: a rewarded video is already playing; placement " +
                      std::to_string(placement) + " not shown");
    return;
  }
  if (!IsRewardedVideoAvailable(placement)) {
    Debug::LogWarning("Ads: no rewarded video ready at placement " + std::to_string(placement));
    return;
  }
  // Showing uses up the load, so the same placement needs a new LoadRewardedVideo before its next
  // show.
  std::erase_if(loads_, [&](const VideoLoad& l) { return l.placement == placement; });
  playing_ = Playing{placement, Now() + std::max(0.0, double{rewardedWatchSeconds})};
  ++startedVideos_;
  if (videoCover) videoCover->SetActive(true);
}

// Both endings pass through here; the caller does the counting.
void LocalAdService::StopPlaying() {
  playing_ = Playing{};
  if (videoCover) videoCover->SetActive(false);
}

void LocalAdService::AbandonRewardedVideo() {
  // With nothing playing, this must not count as an abandoned video.
  if (playing_.placement == -1) return;
  StopPlaying();
  ++abandonedVideos_;
}

void LocalAdService::Update() {
  if (playing_.placement == -1 || playing_.endsAt > Now() + kTimeSlack) return;
  // Cleared before raising, so a handler may show the next video at once.
  StopPlaying();
  if (!watchToEnd) {
    ++abandonedVideos_;
    return;
  }
  // Counted before raising, so handlers already see the new total.
  ++completedVideos_;
  OnRewardedVideoCompletedEvent.Raise();
}

}  // namespace fieldops

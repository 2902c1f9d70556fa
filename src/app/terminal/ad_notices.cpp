/*
 * Compares the ad service's running counts with those kept from the previous poll and turns each
 * rise into a line of text.
 */
#include "app/terminal/ad_notices.h"

#include "kits/ads/local_ad_service.h"

namespace fieldops {

std::string AdNotices::Poll() {
  const auto* ads = dynamic_cast<const LocalAdService*>(AdService::Instance());
  if (ads == nullptr) return {};
  const int interstitials = ads->Count(AdRequestKind::ShowInterstitial);
  const int videos = ads->startedVideos();
  const int completed = ads->completedVideos();
  const int abandoned = ads->abandonedVideos();
  std::string out;
  // The first poll that finds the service only records its counts, so earlier ads are not
  // announced. A rise of two still gives one line.
  if (known_) {
    if (interstitials > interstitials_) out += "ad: a full-screen ad plays\n";
    if (videos > videos_) out += "ad: a video plays; the game waits for its end\n";
    if (completed > completed_) out += "ad: the video ended (watched)\n";
    if (abandoned > abandoned_) out += "ad: the video was closed before its end\n";
  }
  interstitials_ = interstitials;
  videos_ = videos;
  completed_ = completed;
  abandoned_ = abandoned;
  known_ = true;
  return out;
}

}  // namespace fieldops

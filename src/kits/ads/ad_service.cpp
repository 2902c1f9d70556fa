#include "kits/ads/ad_service.h"

namespace fieldops {

void AdService::Awake() {
  if (instance_) return;  // a second service stays inert; the first one keeps the placements
  instance_ = this;
  Object::DontDestroyOnLoad(&gameObject());
}

}  // namespace fieldops

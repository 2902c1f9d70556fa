#include "kits/analytics/analytics_service.h"

#include "engine/objects/game_object.h"

namespace fieldops {

void AnalyticsService::Awake() {
  if (instance_) return;  // a second service stays inert
  instance_ = this;
  Object::DontDestroyOnLoad(&gameObject());
}

}  // namespace fieldops

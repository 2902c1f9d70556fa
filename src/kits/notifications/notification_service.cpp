#include "kits/notifications/notification_service.h"

#include "engine/objects/game_object.h"

namespace fieldops {

void NotificationService::Awake() {
  if (instance_) return;  // a second service stays inert
  instance_ = this;
  Object::DontDestroyOnLoad(&gameObject());
}

}  // namespace fieldops

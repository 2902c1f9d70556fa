#pragma once
// NotificationService: schedules local notifications on the device. A component on a surviving
// object; the first to wake is the instance, and callers skip their request when there is none:
//
//   if (NotificationService* n = NotificationService::Instance()) n->Schedule(notification);
//
// An integrator plugs the device's notification API in by deriving from this class.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "kits/notifications/local_notification.h"

namespace fieldops {

class NotificationService : public Component {
 public:
  /// The live service, or null when none exists.
  static NotificationService* Instance() { return instance_.get(); }

  /// Schedules `notification`; returns its id (above 0), or 0 when it could not be scheduled.
  virtual int Schedule(const LocalNotification& notification) = 0;

 protected:
  NotificationService() = default;
  NotificationService(const NotificationService& other) = default;

  /// Becomes the instance when there is none, and then survives scene loads. A subclass that
  /// overrides Awake calls this first.
  void Awake() override;

 private:
  static inline Ref<NotificationService> instance_;
};

}  // namespace fieldops

#pragma once
// AnalyticsService: records named design events ("MM_Screen", "S_1L1_ST") for the game's
// dashboards. The game relies on nothing coming back: whether an event is kept, queued or
// dropped is the service's business.
//
// Like the other platform services it is a component on a surviving object; the first to wake
// is the instance, and callers skip their report when there is none:
//
//   if (AnalyticsService* analytics = AnalyticsService::Instance()) analytics->RecordDesignEvent(n);
//
// An integrator plugs a real service in by deriving from AnalyticsService.

#include <string_view>

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

class AnalyticsService : public Component {
 public:
  /// The live service, or null when none exists.
  static AnalyticsService* Instance() { return instance_.get(); }

  /// Records one design event with that name, exactly as given.
  virtual void RecordDesignEvent(std::string_view eventName) = 0;

 protected:
  AnalyticsService() = default;
  AnalyticsService(const AnalyticsService& other) = default;

  /// Becomes the instance when there is none, and then survives scene loads. A subclass that
  /// overrides Awake calls this first.
  void Awake() override;

 private:
  static inline Ref<AnalyticsService> instance_;
};

}  // namespace fieldops

#pragma once
// NotificationLog: the notification service of a build without a device. Each scheduled
// notification is kept in memory (the latest kRecent of them, for tests and the terminal front
// end) and appended as one JSON line to "notifications.jsonl" in the persistent data folder:
//
//   {"time":1767225600.000,"due":1767312000.000,"title":"YOU GOT 300 COINS ",
//    "message":"CLICK HERE TO CLAIM!","smallIconColor":"#FFFFFFFF","smallIcon":"icon_bell",
//    "largeIcon":"app_icon","sound":true}
//
// (one line in the file). Times are seconds since the Unix epoch by the wall clock. A write
// failure is logged; the notification still counts as scheduled, as a device would have it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/analytics/json_lines_file.h"
#include "kits/notifications/notification_service.h"

namespace fieldops {

struct ScheduledNotification {
  int id = 0;
  LocalNotification notification;
  double scheduledAt = 0.0;  // seconds since the Unix epoch
  double dueAt = 0.0;
};

class NotificationLog final : public NotificationService {
 public:
  static constexpr std::string_view kFileName = "notifications.jsonl";
  static constexpr std::size_t kRecent = 64;

  /// Seconds since the Unix epoch; the system clock when empty.
  std::function<double()> clock;

  /// Creates a surviving object "Notifications" carrying a new log writing to `file` (the data
  /// folder's "notifications.jsonl" when empty). Needs a live Engine.
  static NotificationLog& Install(std::filesystem::path file = {});

  int Schedule(const LocalNotification& notification) override;

  /// The latest notifications, oldest first.
  const std::vector<ScheduledNotification>& scheduled() const { return recent_; }
  /// Notifications scheduled since the service was made.
  int scheduledCount() const { return nextId_; }
  const std::filesystem::path& filePath() const { return file_.path(); }
  void SetFilePath(std::filesystem::path file) { file_.SetPath(std::move(file)); }

  NotificationLog() = default;
  NotificationLog(const NotificationLog& other) = default;

 protected:
  void Awake() override;

 private:
  JsonLinesFile file_;
  std::vector<ScheduledNotification> recent_;
  int nextId_ = 0;
};

}  // namespace fieldops

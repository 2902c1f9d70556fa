/*
 * Stands in for a device's notification service by recording each request. Schedule checks the
 * delay, stamps the entry with an id and two times, appends it as a JSON line, then keeps it in a
 * short in-memory history. The file path can be set before or after waking, since Awake fills in
 * the default only when none is set.
 */
#include "kits/notifications/notification_log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/debug.h"
#include "engine/objects/game_object.h"
#include "engine/storage/storage.h"

namespace fieldops {

namespace {

double SystemSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

void AppendHexColor(std::string& out, Color c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\"#";
  for (float channel : {c.r, c.g, c.b, c.a}) {
    // NaN is caught first because clamp would pass it through, and lround has no defined result
    // for it.
    const float unit = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
    // A channel of 0.5 gives 127.5, rounded to 128 and written as "80": high four bits first, then
    // the low four.
    const auto byte = static_cast<unsigned>(std::lround(unit * 255.0f));
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xFu]);
  }
  out += '"';
}

}  // namespace

NotificationLog& NotificationLog::Install(std::filesystem::path file) {
  GameObject& go = GameObject::Create("Notifications");
  Object::DontDestroyOnLoad(&go);
  NotificationLog& log = go.AddComponent<NotificationLog>();
  if (!file.empty()) log.SetFilePath(std::move(file));
  return log;
}

void NotificationLog::Awake() {
  NotificationService::Awake();
  if (file_.path().empty()) {
    file_.SetPath(Storage::PathOf(kFileName));
  }
}

int NotificationLog::Schedule(const LocalNotification& notification) {
  // Rejected requests return before an id is taken, so they leave no gap in the numbering and do
  // not count in scheduledCount().
  if (!std::isfinite(notification.delaySeconds) || notification.delaySeconds < 0.0) {
    Debug::LogError("Notifications: \"" + notification.title +
                    "\" not scheduled: the delay must be a finite number of seconds, at least 0");
    return 0;
  }
  ScheduledNotification entry;
  // Incremented before use, so the first id is 1 and 0 stays free to mean failure.
  entry.id = ++nextId_;
  entry.notification = notification;
  entry.scheduledAt = clock ? clock() : SystemSeconds();
  entry.dueAt = entry.scheduledAt + notification.delaySeconds;

  std::string line = "{\"time\":";
  JsonLinesFile::AppendFixed(line, entry.scheduledAt, 3);
  line += ",\"due\":";
  JsonLinesFile::AppendFixed(line, entry.dueAt, 3);
  line += ",\"title\":";
  JsonLinesFile::AppendQuoted(line, notification.title);
  line += ",\"message\":";
  JsonLinesFile::AppendQuoted(line, notification.message);
  line += ",\"smallIconColor\":";
  AppendHexColor(line, notification.smallIconColor);
  line += ",\"smallIcon\":";
  JsonLinesFile::AppendQuoted(line, notification.smallIcon);
  line += ",\"largeIcon\":";
  JsonLinesFile::AppendQuoted(line, notification.largeIcon);
  line += notification.sound ? ",\"sound\":true}" : ",\"sound\":false}";
  file_.Append(line);

  // Dropping the front entry keeps the history oldest first and at most kRecent long.
  if (recent_.size() == kRecent) recent_.erase(recent_.begin());
  recent_.push_back(std::move(entry));
  return recent_.back().id;
}

}  // namespace fieldops

/*
 * Schedules local notifications through the installed log and checks both places they end up: a
 * list in memory and a file with one JSON object per line. The fixture sends storage to a
 * temporary folder and fixes the clock, so due times are exact. The tests also set apart two kinds
 * of trouble: a bad delay refuses the notification altogether, while a file that cannot be used
 * costs only the written copy.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "support/data_folder.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/storage/storage.h"
#include "kits/notifications/notification_log.h"
#include "kits/notifications/notification_service.h"

namespace fieldops {
namespace {

class NotificationsTest : public ::testing::Test {
 protected:
  NotificationsTest() { Storage::SetPersistentDataPath(folder.path().string()); }

  NotificationLog& Install() {
    NotificationLog& log = NotificationLog::Install();
    // With this clock a one-day delay is due at 1000 + 86400 = 87400.
    log.clock = [] { return 1000.0; };
    return log;
  }

  static LocalNotification DailyReminder() {
    LocalNotification n;
    // The trailing space is part of the test: it must reach memory and file untrimmed.
    n.title = "YOU GOT 300 COINS ";
    n.message = "CLICK HERE TO CLAIM!";
    n.delaySeconds = 86400.0;
    n.smallIconColor = Color::white();
    n.smallIcon = "icon_bell";
    return n;
  }

  testing::DataFolder folder;
  LogCapture capture;
  Engine engine;
};

TEST_F(NotificationsTest, AbsentUntilInstalled) {
  EXPECT_EQ(NotificationService::Instance(), nullptr);
  NotificationLog& log = Install();
  EXPECT_EQ(NotificationService::Instance(), &log);
}

TEST_F(NotificationsTest, ScheduledNotificationIsRecordedAndWritten) {
  NotificationLog& log = Install();
  const int id = log.Schedule(DailyReminder());
  EXPECT_GT(id, 0);
  ASSERT_EQ(log.scheduled().size(), 1u);
  const ScheduledNotification& s = log.scheduled().front();
  EXPECT_EQ(s.id, id);
  EXPECT_EQ(s.notification.title, "YOU GOT 300 COINS ");
  EXPECT_EQ(s.dueAt, 1000.0 + 86400.0);

  const std::string content = folder.ReadText("notifications.jsonl");
  ASSERT_FALSE(content.empty());
  EXPECT_EQ(content.back(), '\n');
  // Parsing the whole content as one value also proves there is just one line, since a second
  // object would make the parser throw.
  const nlohmann::json line = nlohmann::json::parse(content);
  EXPECT_EQ(line["title"], "YOU GOT 300 COINS ");
  EXPECT_EQ(line["message"], "CLICK HERE TO CLAIM!");
  EXPECT_EQ(line["smallIconColor"], "#FFFFFFFF");
  EXPECT_EQ(line["smallIcon"], "icon_bell");
  // DailyReminder sets neither the large icon nor the sound, so these are values filled in by
  // default.
  EXPECT_EQ(line["largeIcon"], "app_icon");
  EXPECT_EQ(line["sound"], true);
  EXPECT_DOUBLE_EQ(line["due"].get<double>(), 87400.0);
}

TEST_F(NotificationsTest, BadDelayIsRefused) {
  NotificationLog& log = Install();
  // NaN fails ordinary comparisons, so a check for negative delays alone would miss it; HUGE_VAL
  // stands for infinity. Refusal returns 0, which no accepted notification may use as its id.
  for (double delay : {-1.0, std::nan(""), HUGE_VAL}) {
    LocalNotification n = DailyReminder();
    n.delaySeconds = delay;
    EXPECT_EQ(log.Schedule(n), 0) << delay;
  }
  EXPECT_TRUE(log.scheduled().empty());
  EXPECT_EQ(capture.Count(LogType::Error), 3);
  EXPECT_EQ(folder.ReadText("notifications.jsonl"), "");
}

TEST_F(NotificationsTest, KeepsTheLatestInMemoryAndEveryOneOnDisk) {
  NotificationLog& log = Install();
  const int total = static_cast<int>(NotificationLog::kRecent) + 5;
  for (int i = 0; i < total; ++i) log.Schedule(DailyReminder());
  EXPECT_EQ(log.scheduled().size(), NotificationLog::kRecent);
  // Five more than the list holds push out ids 1 to 5, so the oldest one left is 6.
  EXPECT_EQ(log.scheduled().front().id, 6);
  EXPECT_EQ(log.scheduledCount(), total);
  const std::string content = folder.ReadText("notifications.jsonl");
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), total);
}

TEST_F(NotificationsTest, WriteFailureStillSchedules) {
  NotificationLog& log = Install();
  log.SetFilePath("/dev/full");  // not a file: warned about, the log is left alone
  // A positive id although nothing could be written: the file does not decide whether scheduling
  // succeeds.
  EXPECT_GT(log.Schedule(DailyReminder()), 0);
  EXPECT_EQ(log.scheduled().size(), 1u);
  EXPECT_EQ(capture.Count(LogType::Warning), 1);
}

}  // namespace
}  // namespace fieldops

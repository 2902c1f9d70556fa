/*
 * Checks LoggingAnalytics through the lines it writes to the engine's log. Tests reach the one
 * shared object through Instance() while the fixture's LogCapture gathers the messages. A table
 * pairs operations with the lines they must write, and one loop runs each row with IsLogEnabled on
 * and then off. The last test shows that the switch silences the text but not the change of state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "services/logging_analytics.h"

namespace fieldops {
namespace {

class LoggingAnalyticsTest : public ::testing::Test {
 protected:
  // Keeps only the message of each entry, in order, so one comparison covers number, text and
  // sequence of the lines; the log type is not compared.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log.entries()) out.push_back(e.message);
    return out;
  }
  LogCapture log;
  Engine engine;
};

TEST_F(LoggingAnalyticsTest, InstanceCreatesAVisibleObjectNamedAfterTheType) {
  LoggingAnalytics& a = LoggingAnalytics::Instance();
  EXPECT_EQ(a.gameObject().name(), "LoggingAnalytics");
  EXPECT_EQ(a.gameObject().hideFlags(), HideFlags::None);
  EXPECT_EQ(&LoggingAnalytics::Instance(), &a);
  EXPECT_FALSE(a.analyticsInitialized);
  EXPECT_TRUE(a.IsLogEnabled);
}

// An empty `lines` means the call must write nothing even with logging on, as both LogEvent rows
// expect.
struct Operation {
  const char* name;
  std::function<void(LoggingAnalytics&)> call;
  std::vector<std::string> lines;  // written while logging is on
};

TEST_F(LoggingAnalyticsTest, EachOperationWritesItsLinesOnlyWhileLoggingIsOn) {
  const std::vector<Operation> operations = {
      {"InitializeAnalytics", [](LoggingAnalytics& a) { a.InitializeAnalytics(); },
       {"Enabling data collection.", "Set user properties.", "Logging a login event."}},
      {"AnalyticsLogin", [](LoggingAnalytics& a) { a.AnalyticsLogin(); },
       {"Logging a login event."}},
      {"AnalyticsProgress", [](LoggingAnalytics& a) { a.AnalyticsProgress(); },
       {"Logging a progress event."}},
      {"AnalyticsScore", [](LoggingAnalytics& a) { a.AnalyticsScore(); },
       {"Logging a post-score event."}},
      {"AnalyticsGroupJoin", [](LoggingAnalytics& a) { a.AnalyticsGroupJoin(); },
       {"Logging a group join event."}},
      {"AnalyticsLevelUp", [](LoggingAnalytics& a) { a.AnalyticsLevelUp(); },
       {"Logging a level up event."}},
      {"ResetAnalyticsData", [](LoggingAnalytics& a) { a.ResetAnalyticsData(); },
       {"Reset analytics data."}},
      {"DebugLog", [](LoggingAnalytics& a) { a.DebugLog("any text"); }, {"any text"}},
      {"LogEvent", [](LoggingAnalytics& a) { a.LogEvent("info"); }, {}},
      {"LogEvent with parameter", [](LoggingAnalytics& a) { a.LogEvent("info", "p", 3); }, {}},
  };
  LoggingAnalytics& a = LoggingAnalytics::Instance();
  for (const Operation& op : operations) {
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(op.name) + (enabled ? " enabled" : " disabled"));
      a.IsLogEnabled = enabled;
      // One capture serves all twenty runs (ten rows, on and off), so lines of the run before must
      // go first.
      log.Clear();
      op.call(a);
      EXPECT_EQ(Lines(), enabled ? op.lines : std::vector<std::string>{});
    }
  }
}

TEST_F(LoggingAnalyticsTest, InitializeWhileSilentStillMarksAnalyticsInitialized) {
  LoggingAnalytics& a = LoggingAnalytics::Instance();
  a.IsLogEnabled = false;
  a.InitializeAnalytics();
  // The flag must be set although the three lines of initialization are held back.
  EXPECT_TRUE(a.analyticsInitialized);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace fieldops

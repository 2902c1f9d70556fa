/*
 * Turns the named analytics operations into fixed debug lines that pass through DebugLog, the one
 * place that checks IsLogEnabled. InitializeAnalytics also reports a login itself, so one call
 * writes three lines.
 */
#include "services/logging_analytics.h"

#include "engine/debug.h"

namespace fieldops {

void LoggingAnalytics::InitializeAnalytics() {
  DebugLog("Enabling data collection.");
  DebugLog("Set user properties.");
  analyticsInitialized = true;
  AnalyticsLogin();
}

void LoggingAnalytics::AnalyticsLogin() { DebugLog("Logging a login event."); }
void LoggingAnalytics::AnalyticsProgress() { DebugLog("Logging a progress event."); }
void LoggingAnalytics::AnalyticsScore() { DebugLog("Logging a post-score event."); }
void LoggingAnalytics::AnalyticsGroupJoin() { DebugLog("Logging a group join event."); }
void LoggingAnalytics::AnalyticsLevelUp() { DebugLog("Logging a level up event."); }
void LoggingAnalytics::ResetAnalyticsData() { DebugLog("Reset analytics data."); }

void LoggingAnalytics::DebugLog(std::string_view s) {
  if (IsLogEnabled) Debug::Log(s);
}

// Both LogEvent overloads discard their arguments and write nothing, even while IsLogEnabled is
// on.
void LoggingAnalytics::LogEvent(std::string_view) {}
void LoggingAnalytics::LogEvent(std::string_view, std::string_view, int) {}

}  // namespace fieldops

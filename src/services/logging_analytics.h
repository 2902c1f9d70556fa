#pragma once
// LoggingAnalytics: a stand-in analytics front that sends nothing; each operation only writes a
// fixed line to the debug log while IsLogEnabled is on, so an integrator can see where a real
// analytics call would go. No game code calls it; TarnAnalyticsManager is the real door.

#include <string_view>

#include "util/singleton.h"

namespace fieldops {

class LoggingAnalytics final : public Singleton<LoggingAnalytics> {
 public:
  /// Set by InitializeAnalytics (whatever IsLogEnabled says); read by nothing.
  bool analyticsInitialized = false;
  /// When false every operation is silent.
  bool IsLogEnabled = true;

  void InitializeAnalytics();
  void AnalyticsLogin();
  void AnalyticsProgress();
  void AnalyticsScore();
  void AnalyticsGroupJoin();
  void AnalyticsLevelUp();
  void ResetAnalyticsData();
  void DebugLog(std::string_view s);
  void LogEvent(std::string_view info);
  void LogEvent(std::string_view info, std::string_view paramenterName, int parameterValue);

  LoggingAnalytics() = default;
  LoggingAnalytics(const LoggingAnalytics& other) = default;
};

}  // namespace fieldops

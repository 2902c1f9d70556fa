#pragma once
// TarnAnalyticsManager: the one door of the game to the analytics service.
//
// Only the single-name reportGeneralEvent reaches the service. The other report operations are
// kept so that call sites written against a richer analytics plan compile, but they deliberately
// send nothing and write nothing: the service is configured to count plain design events only,
// and a half-wired parameterised event would show up as noise in its dashboards.

#include <cstdint>
#include <string_view>

namespace fieldops {

class TarnAnalyticsManager {
 public:
  TarnAnalyticsManager() = delete;

  /// Records a design event named `generalEventString` (unchanged: no prefix, no validation,
  /// no batching here), then writes a debug line with the name. With no analytics service the
  /// event is dropped; the debug line is still written so a run without one shows what it
  /// would have sent.
  static void reportGeneralEvent(std::string_view generalEventString);

  // Silent operations: no event, no debug line.
  static void reportGeneralEvent(std::string_view generalEventString,
                                 std::string_view ParameterName, std::string_view Parameter);
  static void reportGeneralEvent(std::string_view generalEventString,
                                 std::string_view ParameterName, float Parameter);
  static void reportGeneralEvent(std::string_view generalEventString,
                                 std::string_view ParameterName, int Parameter);
  static void InitializeAnalytics();
  static void reportLevelStart(int levelNo);
  static void reportLevelComplete(int levelNo, int timeTaken);
  static void reportLevelFail(int levelNo, int timeTaken);
  static void reportTimeAsRobot(float time);
  static void reportTimeAsPlane(float time);
  static void ratePopUpShown();
  static void ratePopLaterClicked();
  static void ratePopRateUsClicked();
  static void healthFinishedReviveShown();
  static void reviveUsedFromPop();
  static void reviveUsedFromFail();

  /// Writes the debug line `buttonName` + "Press Reported"; sends nothing.
  static void hudButtonPressed(std::string_view buttonName);

  /// `i` rounded to the nearest multiple of `roundTo`, the quotient computed in single precision
  /// and exact halves going to the even multiple (RoundOff(30, 20) == 40, RoundOff(50, 20) ==
  /// 40). `roundTo` 0 has no multiples to round to: `i` comes back unchanged. A result beyond
  /// the 32-bit range saturates at its end instead of wrapping.
  static std::int32_t RoundOff(std::int32_t i, std::int32_t roundTo);
};

}  // namespace fieldops

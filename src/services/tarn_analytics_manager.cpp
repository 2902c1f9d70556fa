#include "services/tarn_analytics_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/debug.h"
#include "kits/analytics/analytics_service.h"

namespace fieldops {

void TarnAnalyticsManager::reportGeneralEvent(std::string_view generalEventString) {
  if (AnalyticsService* analytics = AnalyticsService::Instance()) {
    analytics->RecordDesignEvent(generalEventString);
  }
  std::string line = "Analytics event: ";
  line += generalEventString;
  Debug::Log(line);
}

void TarnAnalyticsManager::reportGeneralEvent(std::string_view, std::string_view,
                                              std::string_view) {}
void TarnAnalyticsManager::reportGeneralEvent(std::string_view, std::string_view, float) {}
void TarnAnalyticsManager::reportGeneralEvent(std::string_view, std::string_view, int) {}
void TarnAnalyticsManager::InitializeAnalytics() {}
void TarnAnalyticsManager::reportLevelStart(int) {}
void TarnAnalyticsManager::reportLevelComplete(int, int) {}
void TarnAnalyticsManager::reportLevelFail(int, int) {}
void TarnAnalyticsManager::reportTimeAsRobot(float) {}
void TarnAnalyticsManager::reportTimeAsPlane(float) {}
void TarnAnalyticsManager::ratePopUpShown() {}
void TarnAnalyticsManager::ratePopLaterClicked() {}
void TarnAnalyticsManager::ratePopRateUsClicked() {}
void TarnAnalyticsManager::healthFinishedReviveShown() {}
void TarnAnalyticsManager::reviveUsedFromPop() {}
void TarnAnalyticsManager::reviveUsedFromFail() {}

void TarnAnalyticsManager::hudButtonPressed(std::string_view buttonName) {
  std::string line(buttonName);
  line += "Press Reported";
  Debug::Log(line);
}

namespace {

// Nearest whole number, halves to the even neighbour. Written out rather than left to
// std::nearbyint so the answer does not depend on the floating-point environment's rounding
// mode, which a library elsewhere in the process could have changed.
float RoundHalfToEven(float q) {
  const float lower = std::floor(q);
  const float fraction = q - lower;  // exact: q and lower are within one unit of each other
  if (fraction > 0.5f) return lower + 1.0f;
  if (fraction < 0.5f) return lower;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

}  // namespace

std::int32_t TarnAnalyticsManager::RoundOff(std::int32_t i, std::int32_t roundTo) {
  if (roundTo == 0) return i;
  const float q = static_cast<float>(i) / static_cast<float>(roundTo);
  const float r = RoundHalfToEven(q);
  // r is a whole number of at most 2^31 in size; the product needs more than 32 bits before it
  // is brought back into range (converting an out-of-range float to int is undefined).
  const double product = static_cast<double>(r) * static_cast<double>(roundTo);
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (product <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (product >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(product);
}

}  // namespace fieldops

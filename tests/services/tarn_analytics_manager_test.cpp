/*
 * Checks which operations of TarnAnalyticsManager reach the analytics service and which only write
 * to the log or do nothing. The fixture adds a RecordingAnalytics component, which becomes
 * AnalyticsService::Instance() and keeps the names it is given. The tests then call the static
 * report functions and compare the recorded events and the captured log. The plain name-only
 * reportGeneralEvent is the one that sends; the last test calls it with no service present.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "kits/analytics/analytics_service.h"
#include "services/tarn_analytics_manager.h"

namespace fieldops {
namespace {

// Keeps every design event it is given, in order.
class RecordingAnalytics final : public AnalyticsService {
 public:
  // Copies the view into a string of its own, so the record stays valid after the caller's text is
  // gone.
  void RecordDesignEvent(std::string_view eventName) override { events.emplace_back(eventName); }
  std::vector<std::string> events;
};

class TarnAnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& go = GameObject::Create("Analytics");
    service = &go.AddComponent<RecordingAnalytics>();
    // Registration comes from adding the component alone. If it failed, the tests expecting no
    // events would pass for the wrong reason, so the fatal check stops them here.
    ASSERT_EQ(AnalyticsService::Instance(), service);
  }
  LogCapture log;
  Engine engine;
  RecordingAnalytics* service = nullptr;
};

// MS_Screen appears three times and S_2L5_ED twice, so dropping repeats would shorten the list of
// ten. Comparing whole vectors also fixes the order.
TEST_F(TarnAnalyticsManagerTest, EveryReportSendsExactlyOneEventEvenForARepeatedName) {
  const std::vector<std::string> names = {"MM_Screen", "WS_Screen", "MS_Screen", "LS_Screen",
                                          "MS_Screen", "MS_Screen", "S_1L1_ST",  "S_2L5_ED",
                                          "S_2L5_ED",  "S_40L40_FL"};
  for (const std::string& name : names) TarnAnalyticsManager::reportGeneralEvent(name);
  EXPECT_EQ(service->events, names);
  // Fatal on purpose: the loop below indexes the log by the position of the name and must not run
  // past its end.
  ASSERT_EQ(log.entries().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Asks only that the line contains the name; the wording around it is left free.
    EXPECT_TRUE(log.entries()[i].message.find(names[i]) != std::string::npos)
        << log.entries()[i].message;
  }
}

TEST_F(TarnAnalyticsManagerTest, NamesPassThroughUnchanged) {
  // The empty name counts too: four names must give four events, with spaces, non-ASCII bytes,
  // quote and backslash neither trimmed nor escaped.
  const std::vector<std::string> names = {"", " spaced name ", "Ünïcode", "quote\"and\\slash"};
  for (const std::string& name : names) TarnAnalyticsManager::reportGeneralEvent(name);
  EXPECT_EQ(service->events, names);
}

TEST_F(TarnAnalyticsManagerTest, TheOtherReportOperationsSendAndWriteNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> silent = {
      {"with string parameter",
       [] { TarnAnalyticsManager::reportGeneralEvent("MM_Screen", "p", std::string_view("v")); }},
      {"with float parameter", [] { TarnAnalyticsManager::reportGeneralEvent("MM_Screen", "p", 1.5f); }},
      {"with int parameter", [] { TarnAnalyticsManager::reportGeneralEvent("MM_Screen", "p", 3); }},
      {"InitializeAnalytics", [] { TarnAnalyticsManager::InitializeAnalytics(); }},
      {"reportLevelStart", [] { TarnAnalyticsManager::reportLevelStart(1); }},
      {"reportLevelComplete", [] { TarnAnalyticsManager::reportLevelComplete(1, 60); }},
      {"reportLevelFail", [] { TarnAnalyticsManager::reportLevelFail(1, 60); }},
      {"reportTimeAsRobot", [] { TarnAnalyticsManager::reportTimeAsRobot(2.0f); }},
      {"reportTimeAsPlane", [] { TarnAnalyticsManager::reportTimeAsPlane(2.0f); }},
      {"ratePopUpShown", [] { TarnAnalyticsManager::ratePopUpShown(); }},
      {"ratePopLaterClicked", [] { TarnAnalyticsManager::ratePopLaterClicked(); }},
      {"ratePopRateUsClicked", [] { TarnAnalyticsManager::ratePopRateUsClicked(); }},
      {"healthFinishedReviveShown", [] { TarnAnalyticsManager::healthFinishedReviveShown(); }},
      {"reviveUsedFromPop", [] { TarnAnalyticsManager::reviveUsedFromPop(); }},
      {"reviveUsedFromFail", [] { TarnAnalyticsManager::reviveUsedFromFail(); }},
  };
  // Nothing is cleared between rows, so one call that sends or logs also makes the rows after it
  // fail. The first name in the trace is the one to look at.
  for (const auto& [name, call] : silent) {
    SCOPED_TRACE(name);
    call();
    EXPECT_TRUE(service->events.empty());
    EXPECT_TRUE(log.entries().empty());
  }
}

TEST_F(TarnAnalyticsManagerTest, HudButtonPressWritesOneLineAndSendsNothing) {
  TarnAnalyticsManager::hudButtonPressed("Pause");
  ASSERT_EQ(log.entries().size(), 1u);
  // The line is the button's name followed directly by "Press Reported", without a space between
  // them.
  EXPECT_EQ(log.entries()[0].message, "PausePress Reported");
  EXPECT_TRUE(service->events.empty());
}

TEST(TarnAnalyticsManagerWithoutService, ReportIsDroppedButStillLogged) {
  LogCapture log;
  Engine engine;
  // Makes sure that no service from an earlier test is still registered, since the test is about a
  // report that has no receiver.
  ASSERT_EQ(AnalyticsService::Instance(), nullptr);
  TarnAnalyticsManager::reportGeneralEvent("MM_Screen");
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find("MM_Screen"), std::string::npos);
}

}  // namespace
}  // namespace fieldops

// When a host sends the page a world message: at once when a mission is on screen, then only
// when a later look (every few steps) finds it changed; nothing outside a mission, and a new
// mission is sent again even when its world matches the last one.

#include <string>

#include <gtest/gtest.h>

#include "serve/world_watch.h"

namespace fieldops::serve {
namespace {

// The world as the fake encoder reports it, and how often it was asked.
std::string g_world;
int g_looks = 0;

std::string FakeWorld() {
  ++g_looks;
  return g_world;
}

class WorldWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_world = "{\"type\":\"world\",\"section\":1}";
    g_looks = 0;
  }
  WorldWatch watch_{FakeWorld};
};

TEST_F(WorldWatchTest, SendsNothingOutsideAMission) {
  for (int step = 0; step < 3 * WorldWatch::kRecheckSteps; ++step) EXPECT_FALSE(watch_.Update(false));
  EXPECT_EQ(g_looks, 0);
  EXPECT_TRUE(watch_.message().empty());
}

TEST_F(WorldWatchTest, SendsAtOnceThenOnlyWhatChanged) {
  ASSERT_TRUE(watch_.Update(true));
  EXPECT_EQ(watch_.message(), g_world);
  // The same world on every later look: nothing more to send, and no look between two rechecks.
  int sent = 0;
  for (int step = 0; step < 2 * WorldWatch::kRecheckSteps; ++step) sent += watch_.Update(true) ? 1 : 0;
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(g_looks, 3);
  // Cover switched on: the next recheck sends it, not before.
  g_world = "{\"type\":\"world\",\"section\":1,\"boxes\":[1]}";
  for (int step = 1; step < WorldWatch::kRecheckSteps; ++step) ASSERT_FALSE(watch_.Update(true)) << step;
  EXPECT_TRUE(watch_.Update(true));
  EXPECT_EQ(watch_.message(), g_world);
}

TEST_F(WorldWatchTest, ANewMissionIsSentAgainAfterTheMenus) {
  ASSERT_TRUE(watch_.Update(true));
  EXPECT_FALSE(watch_.Update(false));
  EXPECT_TRUE(watch_.message().empty());
  // The same level again: its world matches the last one sent, but a page that drew the menu
  // in between needs it again.
  EXPECT_TRUE(watch_.Update(true));
  EXPECT_EQ(watch_.message(), g_world);
}

}  // namespace
}  // namespace fieldops::serve

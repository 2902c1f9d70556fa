#include "util/typed_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fieldops {
namespace {

// The typed lists are plain ActionEvents: listeners in order, and a copy (a component copied by
// Instantiate) starts without the original's listeners.
TEST(TypedEventsTest, CarryTheirPayloadToListenersAndCopyNone) {
  std::vector<std::string> heard;
  StringEvent named;
  named.AddListener([&](std::string_view s) { heard.emplace_back(s); });
  named.AddListener([&](std::string_view s) { heard.push_back(std::string(s) + "!"); });
  named.Invoke("go");
  EXPECT_EQ(heard, (std::vector<std::string>{"go", "go!"}));

  IntEvent levels;
  int last = 0;
  levels.AddListener([&](int level) { last = level; });
  IntEvent copy = levels;
  copy.Invoke(5);
  EXPECT_EQ(last, 0);
  levels.Invoke(3);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(copy.listenerCount(), 0);

  Vector3Event moved;
  Vector3 where;
  moved.AddListener([&](Vector3 v) { where = v; });
  moved.Invoke({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(where, Vector3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace fieldops

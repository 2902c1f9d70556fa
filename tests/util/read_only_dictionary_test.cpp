/*
 * Wraps a dictionary owned by the test and checks that the view reads through to it but refuses to
 * change it. The view keeps no copy, so writes made by the owner show up in later reads. The owner
 * must therefore outlive the view. Failing calls are checked for their error and for leaving the
 * data as it was.
 */
#include "util/read_only_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fieldops {
namespace {

using Dictionary = std::map<std::string, int>;
using View = ReadOnlyDictionary<std::string, int, Dictionary>;

TEST(ReadOnlyDictionaryTest, ReadsForwardAndSeeLaterChangesOfTheWrappedDictionary) {
  Dictionary owned{{"ammo", 30}, {"coins", 500}};
  View view(owned);
  EXPECT_TRUE(view.IsReadOnly());
  EXPECT_EQ(view.Count(), 2);
  EXPECT_TRUE(view.ContainsKey("ammo"));
  EXPECT_EQ(view["coins"], 500);
  // std::map's own operator[] would insert a zero entry for a missing key; the view throws
  // instead.
  EXPECT_THROW((void)view["health"], std::out_of_range);

  // Starts at -1 so that the reset to 0 on a failed lookup is visible.
  int value = -1;
  EXPECT_FALSE(view.TryGetValue("health", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(view.TryGetValue("ammo", value));
  EXPECT_EQ(value, 30);

  EXPECT_TRUE(view.Contains({"ammo", 30}));
  EXPECT_FALSE(view.Contains({"ammo", 31}));
  // A missing key must not match just because the value asked for equals the default 0.
  EXPECT_FALSE(view.Contains({"health", 0}));

  owned["health"] = 100;
  owned["ammo"] = 12;
  EXPECT_EQ(view.Count(), 3);
  EXPECT_EQ(view["health"], 100);
  EXPECT_TRUE(view.Contains({"ammo", 12}));
  // std::map iterates in key order, so the late "health" comes last here, and the values follow
  // the same order.
  EXPECT_EQ(std::vector<std::string>(view.Keys().begin(), view.Keys().end()),
            (std::vector<std::string>{"ammo", "coins", "health"}));
  EXPECT_EQ(std::vector<int>(view.Values().begin(), view.Values().end()),
            (std::vector<int>{12, 500, 100}));
  int sum = 0;
  for (const auto& [key, v] : view) sum += v;
  EXPECT_EQ(sum, 612);
}

TEST(ReadOnlyDictionaryTest, EveryWriteFailsAndLeavesTheDictionaryAlone) {
  Dictionary owned{{"ammo", 30}};
  View view(owned);
  // The removals and the indexer write name the existing "ammo" entry, so one that got through
  // would change `owned`.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"Add(key, value)", [&] { view.Add("coins", 1); }},
      {"Add(pair)", [&] { view.Add(View::KeyValuePair{"coins", 1}); }},
      {"Remove(key)", [&] { view.Remove("ammo"); }},
      {"Remove(pair)", [&] { view.Remove(View::KeyValuePair{"ammo", 30}); }},
      {"indexer write", [&] { view.Set("ammo", 0); }},
      {"Clear()", [&] { view.Clear(); }},
  };
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    try {
      write();
      ADD_FAILURE() << "no error";
    } catch (const NotSupportedError& e) {
      EXPECT_STREQ(e.what(), "This dictionary is read-only");
    }
    EXPECT_EQ(owned, (Dictionary{{"ammo", 30}}));
  }
  owned["coins"] = 7;  // the owner still writes, and the view sees it
  EXPECT_EQ(view["coins"], 7);
}

TEST(ReadOnlyDictionaryTest, CopyToChecksRoomBeforeWriting) {
  Dictionary owned{{"a", 1}, {"b", 2}};
  View view(owned);
  const View::KeyValuePair blank{"-", 0};
  std::vector<View::KeyValuePair> target(3, blank);

  view.CopyTo(target, 1);
  EXPECT_EQ(target, (std::vector<View::KeyValuePair>{blank, {"a", 1}, {"b", 2}}));

  std::vector<View::KeyValuePair> untouched(3, blank);
  // Index 2 is valid but leaves too little room, hence a different error from the indexes outside
  // 0 to 3.
  EXPECT_THROW(view.CopyTo(untouched, 2), std::invalid_argument);  // one slot for two entries
  EXPECT_THROW(view.CopyTo(untouched, -1), std::out_of_range);
  EXPECT_THROW(view.CopyTo(untouched, 4), std::out_of_range);
  EXPECT_EQ(untouched, std::vector<View::KeyValuePair>(3, blank));

  Dictionary empty;
  // Index 3 equals the target's size, which is accepted when there are no entries to write.
  ReadOnlyDictionary<std::string, int, Dictionary>(empty).CopyTo(untouched, 3);  // nothing to copy
}

TEST(ReadOnlyDictionaryTest, DefaultsToAHashDictionary) {
  std::unordered_map<int, std::string> owned{{1, "one"}};
  ReadOnlyDictionary<int, std::string> view(owned);
  EXPECT_EQ(view[1], "one");
  EXPECT_THROW(view.Clear(), NotSupportedError);
  EXPECT_EQ(owned.size(), 1u);
}

}  // namespace
}  // namespace fieldops

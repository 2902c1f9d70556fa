/*
 * Checks helpers that draw from the engine's shared random generator, both for what they return
 * and for whether they draw at all. Reseeding with the same value and repeating the draws lets a
 * test predict a result. Because the generator is global, such a test has to reseed right before
 * the call. Other tests repeat a call hundreds of times and check which outcomes turn up. The last
 * group applies the same prediction to a behaviour that picks objects when it is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/objects/game_object.h"
#include "engine/math/random.h"
#include "util/array_extensions.h"
#include "util/enable_specified_number_of_random_objects.h"
#include "util/numerical_extensions.h"
#include "util/shuffle_list_extensions.h"

namespace fieldops {
namespace {

constexpr std::uint32_t kSeed = 1234;

/// The next engine value after `action`, compared with the next one from a fresh seed: equal
/// when `action` drew nothing.
template <class Action>
bool DrawsNothing(Action action) {
  // Both runs begin from the same seed, so a draw inside the action would move the second value
  // along the sequence. The shared generator stays reseeded afterwards, and callers that depend on
  // its state must seed again.
  Random::InitState(kSeed);
  const float expected = Random::value();
  Random::InitState(kSeed);
  action();
  return Random::value() == expected;
}

TEST(ArrayExtensionsTest, RandomReachesEveryElementAndAnEmptyArrayFailsWithoutDrawing) {
  Random::InitState(kSeed);
  const std::array<int, 4> ranks{10, 20, 30, 40};
  std::set<int> seen;
  // With 400 draws from four elements, the chance of missing a given one is 0.75 to the power 400,
  // and the fixed seed makes the outcome repeatable.
  for (int i = 0; i < 400; ++i) seen.insert(ArrayExtensions::random(ranks));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40}));

  std::vector<int> items{1, 2, 3};
  // 7 is not in the vector beforehand, so finding it once shows that the write reached the element
  // and not a copy.
  ArrayExtensions::random(items) = 7;  // a reference into the array
  EXPECT_EQ(std::count(items.begin(), items.end(), 7), 1);

  EXPECT_TRUE(DrawsNothing([] {
    const std::vector<int> empty;
    EXPECT_THROW((void)ArrayExtensions::random(empty), std::out_of_range);
  }));
}

TEST(ArrayExtensionsTest, CountAndForEachVisitEveryElementOnceInOrder) {
  const int values[] = {3, -1, 4, -1, 5};
  std::vector<int> visited;
  // The predicate records its argument as well as answering, so a Count that stopped early or
  // visited an element twice would show in the list.
  EXPECT_EQ(ArrayExtensions::Count(values, [&](int v) { visited.push_back(v); return v < 0; }), 2);
  EXPECT_EQ(visited, (std::vector<int>{3, -1, 4, -1, 5}));
  visited.clear();
  ArrayExtensions::ForEach(values, [&](int v) { visited.push_back(v); });
  // Negating here separates this loop's half of the shared list from the one ForEach wrote.
  ArrayExtensions::ForEachComponent(values, [&](int v) { visited.push_back(-v); });
  EXPECT_EQ(visited, (std::vector<int>{3, -1, 4, -1, 5, -3, 1, -4, 1, -5}));
  EXPECT_EQ(ArrayExtensions::Count(std::vector<int>{}, [](int) { return true; }), 0);
}

TEST(ShuffleListExtensionsTest, ShuffleGivesEveryOrderAndKeepsTheElements) {
  std::set<std::vector<int>> orders;
  // Three elements have 3! = 6 orders. In 600 fair shuffles the chance of missing a given one is
  // 5/6 to the power 600, so the test needs no seed.
  for (int i = 0; i < 600; ++i) {
    std::vector<int> list{0, 1, 2};
    ShuffleListExtensions::Shuffle(list);
    orders.insert(list);
  }
  EXPECT_EQ(orders.size(), 6u);  // the identity included: not a cyclic-only shuffle

  std::mt19937 generator(7);
  std::vector<std::string> names{"a", "b", "c", "d", "e", "f"};
  // This form draws from the generator passed in. Sorting the result checks that no element was
  // lost or duplicated, without relying on a particular order.
  ShuffleListExtensions::ShuffleWith(names, generator);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));

  // Lists of none or one have nothing to swap and must leave the generator untouched, so later
  // draws do not depend on such a call.
  for (std::vector<int> small : {std::vector<int>{}, std::vector<int>{9}}) {
    const std::vector<int> before = small;
    EXPECT_TRUE(DrawsNothing([&] { ShuffleListExtensions::Shuffle(small); }));
    EXPECT_EQ(small, before);
  }
}

TEST(ShuffleListExtensionsTest, RandomItemAndRemoveRandomOnTinyLists) {
  std::vector<std::string> one{"only"};
  EXPECT_EQ(ShuffleListExtensions::RandomItem(one), "only");
  EXPECT_EQ(ShuffleListExtensions::RemoveRandom(one), "only");
  EXPECT_TRUE(one.empty());

  struct Case {
    const char* what;
    void (*call)(std::vector<std::string>&);
    const char* message;
  };
  const Case cases[] = {
      {"RemoveRandom", [](std::vector<std::string>& l) { (void)ShuffleListExtensions::RemoveRandom(l); },
       "Cannot remove a random item from an empty list"},
      {"RandomItem", [](std::vector<std::string>& l) { (void)ShuffleListExtensions::RandomItem(l); },
       "Cannot select a random item from an empty list"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(DrawsNothing([&] {
      // The error is caught inside the action so that control returns to DrawsNothing for its
      // final draw.
      try {
        c.call(one);
        ADD_FAILURE() << c.what << ": no error";
      } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), c.message) << c.what;
      }
    }));
  }
}

TEST(ShuffleListExtensionsTest, RemoveRandomTakesTheDrawnIndexAndClosesTheGap) {
  Random::InitState(kSeed);
  // Predicts the index by taking the same draw from the same seed. Values equal their positions in
  // the list, so the removed value is also the index.
  const int index = Random::Range(0, 5);
  Random::InitState(kSeed);
  std::vector<int> list{0, 1, 2, 3, 4};
  EXPECT_EQ(ShuffleListExtensions::RemoveRandom(list), index);
  std::vector<int> rest{0, 1, 2, 3, 4};
  // Erasing keeps the order of the rest. For index 1 the result is 0, 2, 3, 4; moving the last
  // element into the gap would give 0, 4, 2, 3 and fail.
  rest.erase(rest.begin() + index);
  EXPECT_EQ(list, rest);
}

TEST(NumericalExtensionsTest, WithRandomSignFollowsTheProbability) {
  Random::InitState(kSeed);
  int negatives = 0;
  // The probability is that of a negation, not of a negative result: -5 at 1.5 comes back as 5. At
  // 0 nothing flips, and above 1 the flip is certain.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(NumericalExtensions::WithRandomSign(5, 0.0f), 5);
    negatives += NumericalExtensions::WithRandomSign(5, 0.5f) == -5 ? 1 : 0;
    EXPECT_EQ(NumericalExtensions::WithRandomSign(-5, 1.5f), 5);
  }
  // About 500 flips are expected with a standard deviation near 16, so the limits lie about six
  // deviations away on either side.
  EXPECT_GT(negatives, 400);
  EXPECT_LT(negatives, 600);
  // The most negative int has no positive counterpart: it stays as it is instead of overflowing.
  constexpr int lowest = std::numeric_limits<int>::min();
  EXPECT_EQ(NumericalExtensions::WithRandomSign(lowest, 2.0f), lowest);
}

class RandomObjectsTest : public ::testing::Test {
 protected:
  // Host and candidates start hidden, so the picks happen when a test shows the host, and a
  // candidate found active afterwards was picked.
  EnableSpecifiedNumberOfRandomObjects& Spawner(int candidates, int picks) {
    GameObject& host = GameObject::Create("Spawner");
    host.SetActive(false);
    auto& spawner = host.AddComponent<EnableSpecifiedNumberOfRandomObjects>();
    spawner.totalObjectsToEnable = picks;
    for (int i = 0; i < candidates; ++i) {
      GameObject& o = GameObject::Create("Candidate " + std::to_string(i));
      o.SetActive(false);
      spawner.objectsList.push_back(&o);
    }
    return spawner;
  }
  static int ActiveCount(const EnableSpecifiedNumberOfRandomObjects& spawner) {
    int n = 0;
    // Entries may be null or destroyed, so the reference is tested before the object is read.
    for (const auto& o : spawner.objectsList) n += (o && o->activeSelf()) ? 1 : 0;
    return n;
  }

  Engine engine;
};

TEST_F(RandomObjectsTest, TooManyOrTooFewPicksDoNothingButStillCount) {
  struct Case {
    int candidates;
    int picks;
  };
  // The number of picks has to lie between 1 and the number of candidates; these rows fall outside
  // on either side, the last with an empty list. The candidate count is still stored.
  for (const Case c : {Case{3, 4}, Case{4, 0}, Case{4, -1}, Case{0, 4}}) {
    auto& spawner = Spawner(c.candidates, c.picks);
    EXPECT_TRUE(DrawsNothing([&] { spawner.gameObject().SetActive(true); }));
    EXPECT_EQ(spawner.totalObjects, c.candidates);
    EXPECT_EQ(ActiveCount(spawner), 0) << c.candidates << " candidates, " << c.picks << " picks";
  }
}

TEST_F(RandomObjectsTest, MakesIndependentPicksAndOnlyEverShows) {
  auto& spawner = Spawner(4, 4);
  Random::InitState(kSeed);
  std::set<int> expected;
  // Replays the four draws that the behaviour will make. Repeats collapse in the set: draws of 2,
  // 0, 2, 3 would show three objects.
  for (int i = 0; i < 4; ++i) expected.insert(Random::Range(0, 4));
  Random::InitState(kSeed);
  spawner.gameObject().SetActive(true);

  std::set<int> shown;
  for (int i = 0; i < 4; ++i) {
    if (spawner.objectsList[static_cast<std::size_t>(i)]->activeSelf()) shown.insert(i);
  }
  EXPECT_EQ(shown, expected);  // may be fewer than 4 objects

  spawner.gameObject().SetActive(false);
  // The second show draws on from where the generator stands and hides nothing, so the count can
  // grow but not shrink.
  spawner.gameObject().SetActive(true);
  EXPECT_GE(ActiveCount(spawner), static_cast<int>(expected.size()));  // earlier picks stay shown

  // Empty and destroyed candidates use up their pick and are skipped.
  auto& sparse = Spawner(2, 2);
  sparse.objectsList[0] = nullptr;
  Object::Destroy(sparse.objectsList[1].object());
  engine.Step(1.0 / 60.0);
  sparse.gameObject().SetActive(true);
  // Both entries are dead, yet the total is the length of the list and not the number of usable
  // objects.
  EXPECT_EQ(sparse.totalObjects, 2);
}

}  // namespace
}  // namespace fieldops

/*
 * Checks the order in which an event calls its handlers and what happens when subscriptions
 * change, owners die or an event is raised from inside a handler. Handlers write to a journal or a
 * local log, and the tests compare that with the expected sequence. A raise works on the handlers
 * present when it began, so changes made by a handler show up only in raises that start later,
 * nested ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/time/event.h"

namespace fieldops {
namespace {

// Shared at file level because the free handler has no object to reach it through. SetUp empties
// it, so no test sees the entries of another.
std::vector<std::string> journal;

struct Listener : Component {
  std::string label;
  Event<int>* event = nullptr;
  Listener* toRemove = nullptr;
  Listener* toAdd = nullptr;

  void OnValue(int v) { journal.push_back(label + ":" + std::to_string(v)); }
  void RemovesOther(int v) {
    OnValue(v);
    if (toRemove != nullptr) event->Remove(toRemove, &Listener::OnValue);
  }
  void AddsOther(int v) {
    OnValue(v);
    if (toAdd != nullptr) event->Add(toAdd, &Listener::OnValue);
  }
  // The check on v ends the recursion: raising 1 leads to one nested raise of 0, which raises
  // nothing further.
  void RaisesAgain(int v) {
    OnValue(v);
    if (v > 0) event->Raise(v - 1);
  }
};

// A plain owner, not an Object: must outlive its subscription.
struct PlainOwner {
  int sum = 0;
  void Add(int v) { sum += v; }
};

void FreeHandler(int v) { journal.push_back("free:" + std::to_string(v)); }

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Listener& Make(const std::string& label) {
    Listener& l = GameObject::Create(label).AddComponent<Listener>();
    l.label = label;
    l.event = &event;
    return l;
  }
  Engine engine;
  // Declared after the engine and so destroyed before it, which means the event goes away before
  // engine teardown reaches the listeners it points at.
  Event<int> event;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndNoneIsFine) {
  event.Raise(1);  // nobody listening
  Listener& a = Make("a");
  Listener& b = Make("b");
  event.Add(&b, &Listener::OnValue);
  event.Add(&a, &Listener::OnValue);
  event.Add(&FreeHandler);
  event.Raise(7);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7", "free:7"}));
  EXPECT_EQ(event.count(), 3u);
}

TEST_F(EventTest, RemoveTakesOffTheMatchingHandlerOnly) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  event.Add(&a, &Listener::OnValue);
  event.Add(&b, &Listener::OnValue);
  event.Add(&a, &Listener::OnValue);  // twice: runs twice
  // Takes off one entry, and the later of the two: from a, b, a it leaves a, b. Dropping the first
  // would have given "b:1", "a:1".
  event.Remove(&a, &Listener::OnValue);
  event.Remove(&b, &Listener::RemovesOther);  // never added: nothing happens
  event.Raise(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  a.toRemove = &b;
  a.toAdd = &c;
  event.Add(&a, &Listener::RemovesOther);
  event.Add(&a, &Listener::AddsOther);
  event.Add(&b, &Listener::OnValue);
  event.Raise(1);
  // b was removed during the raise and still ran in it; c was added and did not.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:1", "b:1"}));
  journal.clear();
  // Without this the second raise would subscribe c once more. The removal of b may stay, since
  // removing a handler that is already gone does nothing.
  a.toAdd = nullptr;
  event.Raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:2", "a:2", "c:2"}));
}

TEST_F(EventTest, NestedRaiseSeesRemovalsMadeBeforeIt) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.toRemove = &b;
  event.Add(&a, &Listener::RemovesOther);
  // The order matters: the removing handler has to run before the raising one, so that b is
  // already off the list when the inner raise begins.
  event.Add(&a, &Listener::RaisesAgain);
  event.Add(&b, &Listener::OnValue);
  event.Raise(1);
  // Outer raise: a removes b, a raises 0 (inner raise: b is gone), then b still runs for 1.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:1", "a:0", "a:0", "b:1"}));
}

TEST_F(EventTest, DestroyedOwnerIsSkippedAndDropped) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  event.Add(&a, &Listener::OnValue);
  event.Add(&b, &Listener::OnValue);
  Object::Destroy(&a.gameObject());
  // Destruction happens at the end of a frame, so the step is needed before the owner counts as
  // gone.
  engine.Step(0.1);
  event.Raise(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:3"}));
  EXPECT_EQ(event.count(), 1u);
}

TEST_F(EventTest, PlainOwnersAndReferencePayloadsWork) {
  PlainOwner owner;
  Event<int> plain;
  plain.Add(&owner, &PlainOwner::Add);
  plain.Raise(2);
  plain.Raise(3);
  plain.Remove(&owner, &PlainOwner::Add);
  // Raised after the removal, so the sum stays at 2 + 3 = 5.
  plain.Raise(100);
  EXPECT_EQ(owner.sum, 5);

  struct Record {
    int hits = 0;
  };
  struct Mutator {
    void Hit(Record& r) { ++r.hits; }
  } m;
  // The payload type is a reference, so the handler increments the caller's own record and not a
  // copy.
  Event<Record&> byReference;
  byReference.Add(&m, &Mutator::Hit);
  Record r;
  byReference.Raise(r);
  EXPECT_EQ(r.hits, 1);
}

}  // namespace
}  // namespace fieldops

namespace fieldops {
namespace {

struct OrderProbe : Component {
  std::vector<int>* log = nullptr;
  int id = 0;
  void Hear() { log->push_back(id); }
};

TEST(EventAddFirstTest, RunsAheadOfPlainHandlersWheneverAdded) {
  Engine engine;
  // Static, so it outlives this test's engine and log. The Clear at the end leaves no subscription
  // to the probes that die with them.
  static Event<> event;
  std::vector<int> log;
  auto make = [&](int id) -> OrderProbe& {
    OrderProbe& p = GameObject::Create("Probe").AddComponent<OrderProbe>();
    p.log = &log;
    p.id = id;
    return p;
  };
  OrderProbe& plain1 = make(1);
  OrderProbe& first1 = make(2);
  OrderProbe& plain2 = make(3);
  OrderProbe& first2 = make(4);
  event.Add(&plain1, &OrderProbe::Hear);
  event.AddFirst(&first1, &OrderProbe::Hear);
  event.Add(&plain2, &OrderProbe::Hear);
  event.AddFirst(&first2, &OrderProbe::Hear);
  event.Raise();
  // Front handlers keep their own order among themselves: 2 before 4, then the plain ones, 1
  // before 3.
  EXPECT_EQ(log, (std::vector<int>{2, 4, 1, 3}));

  // Added during a raise: not heard in that raise, in front from the next one on.
  log.clear();
  event.Clear();
  OrderProbe& late = make(5);
  struct Adder : Component {
    Event<>* ev = nullptr;
    OrderProbe* target = nullptr;
    void Fire() {
      if (target != nullptr) ev->AddFirst(target, &OrderProbe::Hear);
      // Makes the handler add its target once only; otherwise the second raise would subscribe the
      // probe again.
      target = nullptr;
    }
  };
  Adder& adder = GameObject::Create("Adder").AddComponent<Adder>();
  adder.ev = &event;
  adder.target = &late;
  event.Add(&plain1, &OrderProbe::Hear);
  event.Add(&adder, &Adder::Fire);
  event.Raise();
  EXPECT_EQ(log, (std::vector<int>{1}));
  log.clear();
  event.Raise();
  EXPECT_EQ(log, (std::vector<int>{5, 1}));
  event.Clear();
}

}  // namespace
}  // namespace fieldops

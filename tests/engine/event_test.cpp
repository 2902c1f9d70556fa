#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"

namespace fieldops {
namespace {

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
  a.toAdd = nullptr;
  event.Raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:2", "a:2", "c:2"}));
}

TEST_F(EventTest, NestedRaiseSeesRemovalsMadeBeforeIt) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  a.toRemove = &b;
  event.Add(&a, &Listener::RemovesOther);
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
  plain.Raise(100);
  EXPECT_EQ(owner.sum, 5);

  struct Record {
    int hits = 0;
  };
  struct Mutator {
    void Hit(Record& r) { ++r.hits; }
  } m;
  Event<Record&> byReference;
  byReference.Add(&m, &Mutator::Hit);
  Record r;
  byReference.Raise(r);
  EXPECT_EQ(r.hits, 1);
}

}  // namespace
}  // namespace fieldops

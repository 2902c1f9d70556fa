#include "core/game_events.h"

#include <gtest/gtest.h>

namespace fieldops {
namespace {

int raised = 0;
void Count() { ++raised; }
void CountBool(bool) { ++raised; }
void CountInt(int) { ++raised; }
void CountFloat(float) { ++raised; }
void CountDeath(CharacterDamage&) { ++raised; }
void CountPickup(EnemyDeathPickupType, int) { ++raised; }

// A raiser exposes an event under its own name; both names are the one event.
struct Spawner {
  static inline Event<>& OnAllWavesCompleteEvent = GameEvents::OnAllWavesCompleteEvent;
};

TEST(GameEventsTest, ARaisersNameIsTheSharedEvent) {
  raised = 0;
  GameEvents::OnAllWavesCompleteEvent.Add(&Count);
  Spawner::OnAllWavesCompleteEvent.Raise();
  EXPECT_EQ(raised, 1);
  GameEvents::ClearAll();
}

TEST(GameEventsTest, ClearAllDropsTheSubscriptionsOfEveryGameEvent) {
  GameEvents::OnEnemyDiedEvent.Add(&CountDeath);
  GameEvents::OnHeadShotEvent.Add(&Count);
  GameEvents::OnAllWavesCompleteEvent.Add(&Count);
  GameEvents::OnCurrentWaveCompleteEvent.Add(&Count);
  GameEvents::OnTimeUpEvent.Add(&Count);
  GameEvents::OnEnemyDeathObjectPickupEvent.Add(&CountPickup);
  GameEvents::OnWeaponPickedEvent.Add(&CountInt);
  GameEvents::OnScopePressedEvent.Add(&CountBool);
  GameEvents::OnSensitivityChangedEvent.Add(&CountFloat);
  GameEvents::OnStrafeChangedEvent.Add(&CountFloat);
  // Every game event is in the list the reset walks; one this test does not subscribe to (a new
  // event) shows up here.
  const std::vector<GameEventEntry>& events = GameEventList();
  ASSERT_EQ(events.size(), 10u);
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].count(events[i].event), 1u) << "event " << i;

  GameEvents::ClearAll();
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].count(events[i].event), 0u) << "event " << i;
}

}  // namespace
}  // namespace fieldops

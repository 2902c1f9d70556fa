#include "core/game_events.h"

#include <gtest/gtest.h>

namespace fieldops {
namespace {

int raised = 0;
void Count() { ++raised; }
void CountBool(bool) { ++raised; }
void CountFloat(float) { ++raised; }

// A raiser exposes an event under its own name; both names are the one event.
struct Spawner {
  static inline Event<>& OnAllWavesCompleteEvent = GameEvents::OnAllWavesCompleteEvent;
};

TEST(GameEventsTest, ARaisersNameIsTheSharedEventAndClearAllDropsEverySubscription) {
  raised = 0;
  GameEvents::OnAllWavesCompleteEvent.Add(&Count);
  Spawner::OnAllWavesCompleteEvent.Raise();
  EXPECT_EQ(raised, 1);

  GameEvents::OnHeadShotEvent.Add(&Count);
  GameEvents::OnCurrentWaveCompleteEvent.Add(&Count);
  GameEvents::OnTimeUpEvent.Add(&Count);
  GameEvents::OnScopePressedEvent.Add(&CountBool);
  GameEvents::OnSensitivityChangedEvent.Add(&CountFloat);
  GameEvents::OnStrafeChangedEvent.Add(&CountFloat);
  GameEvents::ClearAll();
  raised = 0;
  GameEvents::OnHeadShotEvent.Raise();
  GameEvents::OnAllWavesCompleteEvent.Raise();
  GameEvents::OnCurrentWaveCompleteEvent.Raise();
  GameEvents::OnTimeUpEvent.Raise();
  GameEvents::OnScopePressedEvent.Raise(true);
  GameEvents::OnSensitivityChangedEvent.Raise(1.0f);
  GameEvents::OnStrafeChangedEvent.Raise(0.5f);
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace fieldops

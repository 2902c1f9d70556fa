#pragma once
// EventManagerSingleton: game-wide notifications for the moments integrations care about (game
// start and exit, levels, tutorial, ads), on a hidden persistent singleton. The notifications
// are static, so they exist from program start, whether or not the singleton has been created,
// and subscribers need not hold the object.
//
//   EventManagerSingleton::OnLevelStarted.Add(this, &Tracker::LevelStarted);   // void(int)
//   EventManagerSingleton::OnLevelStarted.Raise(levelNumber);

#include "engine/time/event.h"
#include "util/component_singleton.h"

namespace fieldops {

class EventManagerSingleton : public PersistentComponentSingleton<EventManagerSingleton> {
 public:
  static inline Event<> OnGameStarted;
  static inline Event<> OnGameExited;
  static inline Event<> OnMainMenuStart;
  static inline Event<> OnAnyLevelStarted;
  /// The level number, as an IntEvent would carry it.
  static inline Event<int> OnLevelStarted;
  static inline Event<> OnAnyLevelCompleted;
  static inline Event<int> OnLevelCompleted;
  static inline Event<> OnLevelWon;
  static inline Event<> OnLevelLose;
  static inline Event<> OnTutorialStarted;
  static inline Event<> OnTutorialCompleted;
  static inline Event<> OnAdShown;
  static inline Event<> OnRewardedAdShown;
  static inline Event<> OnRewardedAdAvailable;
  static inline Event<> OnRewardedAdCompletelyWatched;
};

}  // namespace fieldops

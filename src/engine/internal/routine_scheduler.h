#pragma once
// The scheduler behind Component::StartCoroutine. Internal to the engine.
//
// Each started routine is a task that remembers the innermost suspended coroutine (the leaf: a
// nested routine awaited by the outer one) and what it waits for. Tasks live in a pool with
// stable addresses because suspended coroutines point at their task.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/objects/object.h"
#include "engine/time/routine.h"

namespace fieldops {

class Component;

namespace detail {

/// Delays arrive as floats: 0.1f is 1.5e-9 more than 0.1, and frame times summed in double never
/// quite reach it. Due times are moved earlier by a few float roundings (at least a microsecond),
/// so that a 0.1 s wait ends on the frame that reaches 0.1 s.
inline double TimeSlack(double seconds) { return 1e-6 + (seconds < 0 ? -seconds : seconds) * 2.4e-7; }

struct RoutineTask {
  std::uint32_t id = 0;
  ObjectHandle owner{};
  Component* ownerAddress = nullptr;
  Routine::Handle root{};
  std::coroutine_handle<> leaf{};
  Routine::WaitKind kind = Routine::WaitKind::None;
  double until = 0.0;  // due time, less the slack of a float delay (see TimeSlack)
  std::int64_t frame = 0;
  std::function<bool()> predicate;
  bool running = false;        // inside resume right now
  bool stopRequested = false;  // stopped while running: destroy once it suspends
  bool finished = false;       // reached its final suspend point
  bool dead = false;           // frame destroyed; waiting to go back to the pool

  /// Wires a routine's frame to this task; used when StartCoroutine takes it over.
  static Routine::Handle Adopt(Routine& routine) { return routine.release(); }
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Runs the routine up to its first wait; an empty result when it ended there.
  Coroutine Start(Component& owner, Routine routine);
  void Stop(const Component& owner, Coroutine routine);
  void StopAll(const Component& owner);
  int Count(const Component& owner) const;
  /// Resumes every task whose wait has ended (started before `frame`), in start order.
  void RunDue(std::int64_t frame);
  /// Destroys every routine without resuming it.
  void Clear();
  std::size_t liveCount() const;

 private:
  RoutineTask* NewTask();
  void Resume(RoutineTask& task);
  void Kill(RoutineTask& task);
  void Compact();

  std::vector<std::unique_ptr<RoutineTask>> storage_;
  std::vector<RoutineTask*> free_;
  std::vector<RoutineTask*> active_;  // start order; dead ones removed by Compact
  std::uint32_t nextId_ = 1;
  int iterating_ = 0;
};

}  // namespace detail
}  // namespace fieldops

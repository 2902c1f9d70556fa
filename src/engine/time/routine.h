#pragma once
// Timed routines: C++20 coroutines owned by a component, resumed by the engine's frame loop.
//
//   Routine SpawnNextWaveRoutine() {
//     co_await WaitForSeconds(3.0f);   // scaled time: stands still while timeScale is 0
//     SpawnWave();
//   }
//   ...
//   Coroutine c = StartCoroutine(SpawnNextWaveRoutine());
//
// Rules (the ones players of component engines expect):
// - StartCoroutine runs the routine at once, up to its first co_await.
// - Waits are checked in step 5 of every frame (after Update). A wait never ends in the frame it
//   began, so `co_await NextFrame{}` resumes exactly one frame later, and a zero or negative wait
//   resumes in the next frame.
// - WaitForSeconds counts scaled game time (Time::time), WaitForSecondsRealtime unscaled time.
// - `co_await OtherRoutine()` runs the inner routine as part of this one and continues when it
//   ends; stopping the outer routine stops the inner one.
// - Deactivating the owner's object, StopCoroutine, StopAllCoroutines and destroying the owner
//   stop routines; a stopped routine's locals are destroyed, it never resumes. Disabling just the
//   component does not stop them.
// - An exception that escapes a routine ends that routine only, and is written to the debug log
//   as "<Component>.coroutine: <what>". Inside a nested routine it first reaches the awaiting
//   routine, which may catch it.
// - Only the awaitables below can be awaited; anything else does not compile.
// - Routines are member functions (or free functions taking what they need by value). A lambda
//   coroutine with captures dangles once the lambda object is gone: do not start one.
//
// Coroutine frames come from a small size-class pool, so starting routines in the mission frame
// does not touch the heap once the pool is warm.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace fieldops {

namespace detail {
struct RoutineTask;
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

/// Waits `seconds` of scaled game time.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
/// Waits `seconds` of unscaled (real) time; runs on while timeScale is 0.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
/// Resumes in the next frame (after its Update).
struct NextFrame {};
/// Resumes in the first frame after this one in which the predicate holds (checked once a frame).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
/// Resumes in the first frame after this one in which the predicate no longer holds.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

/// Identifies a running routine, for StopCoroutine. Empty when the routine could not start or
/// ended during StartCoroutine.
struct Coroutine {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Coroutine, Coroutine) = default;
};

/// The return type of a routine. Owns the coroutine frame until StartCoroutine takes it over, or
/// until the routine that awaits it finishes.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// What a wait asks the scheduler for; written by the awaitables on suspension.
  enum class WaitKind : std::uint8_t { None, Scaled, Realtime, NextFrame, Until, While };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::FreeRoutineFrame(frame, size);
    }

    struct WaitAwaiter {
      promise_type* promise;
      WaitKind kind;
      double amount;
      std::function<bool()> predicate;
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    struct ChildAwaiter {
      Handle child;
      bool await_ready() noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept;
      void await_resume();
    };

    WaitAwaiter await_transform(WaitForSeconds w) { return {this, WaitKind::Scaled, w.seconds, {}}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
      return {this, WaitKind::Realtime, w.seconds, {}};
    }
    WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0.0, {}}; }
    WaitAwaiter await_transform(WaitUntil w) {
      return {this, WaitKind::Until, 0.0, std::move(w.predicate)};
    }
    WaitAwaiter await_transform(WaitWhile w) {
      return {this, WaitKind::While, 0.0, std::move(w.predicate)};
    }
    /// The awaited routine is kept alive by the awaiting expression's temporary.
    ChildAwaiter await_transform(Routine&& child) { return {child.handle_}; }

    detail::RoutineTask* task = nullptr;  // the scheduler entry of the outermost routine
    Handle parent{};                      // the routine awaiting this one, if any
    std::exception_ptr exception;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }

 private:
  friend class Component;
  friend struct detail::RoutineTask;
  explicit Routine(Handle h) : handle_(h) {}
  Handle release() { return std::exchange(handle_, {}); }

  Handle handle_{};
};

}  // namespace fieldops

/*
 * Runs coroutines across frames: it pools their frames, keeps a task for each started routine and
 * resumes those whose wait is over. Start links the frame to a task and runs it to its first wait;
 * WaitAwaiter writes that wait into the task, RunDue tests it in later frames and Resume continues
 * the innermost routine. Nested routines share the outermost one's task through promise.task. Kill
 * ends a task, and while iterating_ is above zero dead tasks stay in active_ until Compact
 * recycles them.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/objects/component.h"
#include "engine/debug.h"
#include "engine/internal/routine_scheduler.h"
#include "engine/time/time.h"

namespace fieldops {
namespace detail {
namespace {

// Size classes of 64 bytes up to 2 KiB; larger frames go to the heap directly. Freed frames are
// kept for reuse, so a game that starts the same few routines over and over stops allocating.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t cls) {
  static FreeBlock* lists[kClasses] = {};
  return lists[cls];
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  // Rounds up to whole granules: 100 bytes gives class 2, a 128-byte block from list index 1,
  // while 2049 bytes gives 33 and bypasses the pool.
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (cls == 0 || cls > kClasses) return ::operator new(size);
  FreeBlock*& head = FreeList(cls - 1);
  if (head != nullptr) {
    FreeBlock* b = head;
    head = b->next;
    return b;
  }
  return ::operator new(cls * kGranule);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  // Must round exactly as the allocation does, or a block would land in the list of another size.
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (cls == 0 || cls > kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* b = static_cast<FreeBlock*>(frame);
  FreeBlock*& head = FreeList(cls - 1);
  b->next = head;
  head = b;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineTask* RoutineScheduler::NewTask() {
  RoutineTask* t;
  if (!free_.empty()) {
    t = free_.back();
    free_.pop_back();
  } else {
    // Tasks are held by pointer, so their addresses survive growth of storage_; promises and
    // active_ keep raw pointers to them.
    storage_.push_back(std::make_unique<RoutineTask>());
    t = storage_.back().get();
  }
  *t = RoutineTask{};
  t->id = nextId_++;
  // Id 0 means an empty Coroutine, so the counter skips it on wrapping.
  if (nextId_ == 0) nextId_ = 1;
  return t;
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle root = RoutineTask::Adopt(routine);
  if (!root) return {};
  RoutineTask* task = NewTask();
  task->owner = owner.handle();
  task->ownerAddress = &owner;
  task->root = root;
  task->leaf = root;
  task->frame = Time::frameCount();
  root.promise().task = task;
  active_.push_back(task);
  Resume(*task);
  // A routine that ended at once is already dead here; its task can still be read because
  // recycling only moves the pointer to free_.
  if (task->dead) return {};
  return Coroutine{task->id};
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.kind = Routine::WaitKind::None;
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.finished) {
    // Only the root's exception is left to report: a child's is rethrown into its parent by
    // ChildAwaiter. It must be read before Kill destroys the promise.
    if (std::exception_ptr e = task.root.promise().exception) {
      std::string context = "coroutine";
      if (Object* o = ResolveObject(task.owner)) {
        context = std::string(static_cast<Component*>(o)->typeName()) + ".coroutine";
      }
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        Debug::LogException(context, ex.what());
      } catch (...) {
        Debug::LogException(context, "unknown exception");
      }
    }
    Kill(task);
  } else if (task.stopRequested) {
    Kill(task);
  }
}

void RoutineScheduler::Kill(RoutineTask& task) {
  if (task.dead) return;
  if (task.running) {
    task.stopRequested = true;  // destroyed once it suspends
    return;
  }
  // Set before the frame is destroyed, so that a local's destructor which stops this routine again
  // returns at the check above.
  task.dead = true;
  Routine::Handle root = std::exchange(task.root, {});
  task.leaf = {};
  task.predicate = nullptr;
  // Destroying the root also destroys suspended children, since each awaited Routine temporary
  // lives in its parent's frame.
  if (root) root.destroy();
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  auto it = std::remove_if(active_.begin(), active_.end(), [this](RoutineTask* t) {
    if (!t->dead) return false;
    free_.push_back(t);
    return true;
  });
  active_.erase(it, active_.end());
}

void RoutineScheduler::Stop(const Component& owner, Coroutine routine) {
  if (!routine) return;
  for (RoutineTask* t : active_) {
    if (t->id == routine.id && !t->dead && t->ownerAddress == &owner) {
      Kill(*t);
      // Leave the loop at once: Kill may have compacted active_ and invalidated its iterators.
      return;
    }
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  ++iterating_;
  // Goes by index and reads the size again each round, because destructors run by Kill may start
  // routines and reallocate active_.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    RoutineTask* t = active_[i];
    if (!t->dead && t->ownerAddress == &owner) Kill(*t);
  }
  if (--iterating_ == 0) Compact();
}

int RoutineScheduler::Count(const Component& owner) const {
  int n = 0;
  for (const RoutineTask* t : active_) {
    n += (!t->dead && !t->stopRequested && t->ownerAddress == &owner) ? 1 : 0;
  }
  return n;
}

std::size_t RoutineScheduler::liveCount() const {
  std::size_t n = 0;
  for (const RoutineTask* t : active_) n += t->dead ? 0 : 1;
  return n;
}

void RoutineScheduler::RunDue(std::int64_t frame) {
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  ++iterating_;
  const std::size_t n = active_.size();  // routines started meanwhile wait for the next frame
  for (std::size_t i = 0; i < n; ++i) {
    RoutineTask& t = *active_[i];
    // A wait begun in frame 10 carries frame 10 and is first tested in frame 11.
    if (t.dead || t.running || t.frame >= frame) continue;
    bool due = false;
    switch (t.kind) {
      case Routine::WaitKind::Scaled: due = now >= t.until; break;
      case Routine::WaitKind::Realtime: due = realNow >= t.until; break;
      case Routine::WaitKind::NextFrame: due = true; break;
      case Routine::WaitKind::Until:
      case Routine::WaitKind::While: {
        // Marked running while the predicate runs: a predicate that stops its own routine must
        // not have itself destroyed under its feet.
        t.running = true;
        bool failed = false;
        try {
          if (!t.predicate) {
            due = true;
          } else {
            const bool holds = t.predicate();
            due = t.kind == Routine::WaitKind::Until ? holds : !holds;
          }
        } catch (const std::exception& ex) {
          Debug::LogException("coroutine wait condition", ex.what());
          failed = true;
        } catch (...) {
          Debug::LogException("coroutine wait condition", "unknown exception");
          failed = true;
        }
        t.running = false;
        if (failed || t.stopRequested) {
          Kill(t);
          continue;
        }
        break;
      }
      case Routine::WaitKind::None: due = false; break;
    }
    if (due) Resume(t);
  }
  if (--iterating_ == 0) Compact();
}

void RoutineScheduler::Clear() {
  ++iterating_;
  for (RoutineTask* t : active_) {
    t->running = false;
    Kill(*t);
  }
  --iterating_;
  Compact();
}

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // Hands control straight to the awaiting routine within the same resume() call. Without a
  // parent, control returns to Resume, which sees finished and destroys the frame.
  if (p.parent) return p.parent;
  if (p.task != nullptr) p.task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
  detail::RoutineTask* task = promise->task;
  if (task == nullptr) return;
  // The leaf becomes the routine that waits, possibly a nested one, so Resume re-enters exactly
  // there.
  task->leaf = h;
  task->kind = kind;
  task->frame = Time::frameCount();
  task->predicate = std::move(predicate);
  if (!(amount > 0.0)) amount = 0.0;  // negative and NaN waits end in the next frame
  switch (kind) {
    case WaitKind::Scaled: task->until = Time::timeAsDouble() + amount - detail::TimeSlack(amount); break;
    case WaitKind::Realtime:
      task->until = Time::unscaledTimeAsDouble() + amount - detail::TimeSlack(amount);
      break;
    default: task->until = 0.0; break;
  }
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& c = child.promise();
  // The child inherits the task, so its waits land in the entry the scheduler checks; returning
  // its handle starts it immediately.
  c.parent = parent;
  c.task = parent.promise().task;
  return child;
}

void Routine::promise_type::ChildAwaiter::await_resume() {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace fieldops

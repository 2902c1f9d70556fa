#pragma once
// The queue behind Component::Invoke and friends: operations scheduled by name after a number of
// seconds of scaled game time. Internal to the engine; game code uses the Component operations.
//
// Entries are kept in one vector in scheduling order and reused, so a steady stream of delayed
// calls does not allocate (a std::function holding a lambda that captures `this` fits its small
// buffer). Cancelling marks an entry dead; dead entries are compacted after each run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/object.h"

namespace fieldops {

class Component;

namespace detail {

class DelayedCallQueue {
 public:
  /// Due at start + delay, then (repeatRate >= 0) every repeatRate seconds; repeatRate < 0 means
  /// once.
  void Schedule(Component& owner, std::string_view name, std::function<void()> call, double start,
                double delay, double repeatRate, std::int64_t frame);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view name) const;
  bool IsPending(const Component& owner) const;
  /// Runs every call due at scaled time `now` that was scheduled before `frame`, in scheduling
  /// order. Calls scheduled while running wait for a later frame.
  void RunDue(double now, std::int64_t frame);
  void Clear();
  std::size_t pendingCount() const;

 private:
  struct Entry {
    ObjectHandle owner;
    const Component* ownerAddress = nullptr;
    std::string name;
    std::function<void()> call;
    double start = 0.0;
    double delay = 0.0;
    double rate = -1.0;  // < 0: once; otherwise the repeat interval (0: every frame)
    std::int64_t runs = 0;
    std::int64_t frame = 0;
    bool live = false;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> spare_;  // cleared entries keep their string and function storage
};

}  // namespace detail
}  // namespace fieldops

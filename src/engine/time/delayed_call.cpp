#include "engine/internal/delayed_call.h"

#include <string>
#include <utility>

#include "engine/objects/component.h"
#include "engine/debug.h"
#include "engine/internal/routine_scheduler.h"

namespace fieldops::detail {
void DelayedCallQueue::Schedule(Component& owner, std::string_view name, std::function<void()> call,
                                double start, double delay, double repeatRate, std::int64_t frame) {
  Entry e;
  if (!spare_.empty()) {
    e = std::move(spare_.back());
    spare_.pop_back();
  }
  e.owner = owner.handle();
  e.ownerAddress = &owner;
  e.name.assign(name);
  e.call = std::move(call);
  e.start = start;
  e.delay = delay;
  e.rate = repeatRate;
  e.runs = 0;
  e.frame = frame;
  e.live = true;
  entries_.push_back(std::move(e));
}

void DelayedCallQueue::Cancel(const Component& owner, std::string_view name) {
  for (Entry& e : entries_) {
    if (e.live && e.ownerAddress == &owner && e.name == name) e.live = false;
  }
}

void DelayedCallQueue::CancelAll(const Component& owner) {
  for (Entry& e : entries_) {
    if (e.live && e.ownerAddress == &owner) e.live = false;
  }
}

bool DelayedCallQueue::IsPending(const Component& owner, std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.live && e.ownerAddress == &owner && e.name == name) return true;
  }
  return false;
}

bool DelayedCallQueue::IsPending(const Component& owner) const {
  for (const Entry& e : entries_) {
    if (e.live && e.ownerAddress == &owner) return true;
  }
  return false;
}

std::size_t DelayedCallQueue::pendingCount() const {
  std::size_t n = 0;
  for (const Entry& e : entries_) n += e.live ? 1 : 0;
  return n;
}

void DelayedCallQueue::RunDue(double now, std::int64_t frame) {
  const std::size_t n = entries_.size();  // calls scheduled meanwhile wait for a later frame
  for (std::size_t i = 0; i < n; ++i) {
    {
      Entry& e = entries_[i];
      if (!e.live || e.frame >= frame) continue;
      // Computed from the start each time, so a long-repeating call does not drift.
      const double offset = e.delay + (e.rate > 0.0 ? static_cast<double>(e.runs) * e.rate : 0.0);
      if (now + TimeSlack(offset) < e.start + offset) continue;
      if (ResolveObject(e.owner) == nullptr) {
        e.live = false;
        continue;
      }
    }
    // The call may schedule more calls and so move the vector: run a local copy of the function
    // and look the entry up again by index afterwards.
    std::function<void()> call = std::move(entries_[i].call);
    const bool repeating = entries_[i].rate >= 0.0;
    if (!repeating) {
      entries_[i].live = false;  // no longer pending while it runs, as IsInvoking reports
    } else {
      Entry& e = entries_[i];
      ++e.runs;
      e.frame = frame;
    }
    try {
      if (call) call();
    } catch (const std::exception& ex) {
      std::string context;
      if (Object* o = ResolveObject(entries_[i].owner)) {
        context.append(static_cast<Component*>(o)->typeName());
      }
      context.append(".Invoke(").append(entries_[i].name).append(")");
      Debug::LogException(context, ex.what());
    } catch (...) {
      Debug::LogException(entries_[i].name, "unknown exception");
    }
    if (repeating && entries_[i].live) entries_[i].call = std::move(call);
  }
  // Compact, keeping the storage of dead entries for reuse.
  std::size_t out = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].live) {
      if (out != i) entries_[out] = std::move(entries_[i]);
      ++out;
    } else {
      entries_[i].call = nullptr;
      spare_.push_back(std::move(entries_[i]));
    }
  }
  entries_.resize(out);
}

void DelayedCallQueue::Clear() {
  entries_.clear();
  spare_.clear();
}

}  // namespace fieldops::detail

#pragma once
// Event<Args...>: a multicast notification, meant to be declared once as a static (an inline
// variable in a shared header) so that a handler can be written before the code that raises it.
//
//   inline Event<int> OnWeaponPickedEvent;                       // declared once, shared
//   OnWeaponPickedEvent.Add(this, &Loadout::OnWeaponPicked);     // in OnEnable
//   OnWeaponPickedEvent.Remove(this, &Loadout::OnWeaponPicked);  // in OnDisable
//   OnWeaponPickedEvent.Raise(slot);                             // by the code that detects it
//
// Rules:
// - Handlers run in subscription order; raising with none does nothing.
// - A raise works on the handlers present when it began: a handler added during the raise first
//   runs on the next raise, and one removed during the raise still runs in it (a removal takes
//   effect for raises that begin after it), except when its owner was destroyed meanwhile.
// - The same (owner, method) may be added twice and then runs twice; Remove takes off the most
//   recent one. Removing a handler that is not there does nothing.
// - Owners derived from Object are held by Ref: a handler whose owner has been destroyed is
//   skipped and dropped, so a forgotten Remove cannot call into freed memory. Other owners must
//   outlive their subscription.
// - An exception from a handler propagates to the raiser; later handlers of that raise do not run.
// - Main thread only. No heap allocation once the handler list has reached its size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/objects/object.h"

namespace fieldops {

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    Handler h = MakeHandler(owner, method);
    h.addedAt = ++clock_;
    handlers_.push_back(h);
  }

  /// Adds a handler that runs before every handler added with Add, whenever it was added: for
  /// the one subscriber whose work others read in the same raise (among several such, in the
  /// order they were added). Added during a raise, it takes its place from the next raise on.
  template <class C>
  void AddFirst(C* owner, void (C::*method)(Args...)) {
    Handler h = MakeHandler(owner, method);
    h.addedAt = ++clock_;
    h.first = true;
    if (raising_ > 0) {
      handlers_.push_back(h);  // moved to the front when the raise ends
      return;
    }
    std::size_t at = 0;
    while (at < handlers_.size() && handlers_[at].first) ++at;
    handlers_.insert(handlers_.begin() + static_cast<std::ptrdiff_t>(at), h);
  }

  /// Adds a free function (or a captureless lambda converted to one).
  void Add(void (*function)(Args...)) {
    Handler h{};
    std::memcpy(h.method, &function, sizeof(function));
    h.invoke = &InvokeFunction;
    h.addedAt = ++clock_;
    handlers_.push_back(h);
  }

  template <class C>
  void Remove(C* owner, void (C::*method)(Args...)) {
    RemoveMatching(MakeHandler(owner, method));
  }
  void Remove(void (*function)(Args...)) {
    Handler h{};
    std::memcpy(h.method, &function, sizeof(function));
    h.invoke = &InvokeFunction;
    RemoveMatching(h);
  }

  void Raise(Args... args) {
    if (handlers_.empty()) return;
    const std::uint64_t began = ++clock_;
    ++raising_;
    struct Guard {
      Event* e;
      ~Guard() {
        if (--e->raising_ == 0) e->Compact();
      }
    } guard{this};
    // Index loop: handlers added meanwhile may grow (and move) the vector.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      Handler h = handlers_[i];
      if (h.addedAt > began) break;  // added during this raise, and so is everything after it
      if (h.removedAt != 0 && h.removedAt < began) continue;
      void* target = h.owner;
      if (h.ownerRef.index != 0) {
        Object* o = detail::ResolveObject(h.ownerRef);
        if (o == nullptr) {
          handlers_[i].removedAt = began;  // owner destroyed: drop at compaction
          continue;
        }
      }
      h.invoke(target, h.method, args...);
    }
  }

  /// Number of subscriptions in effect (those not removed).
  std::size_t count() const {
    std::size_t n = 0;
    for (const Handler& h : handlers_) n += (h.removedAt == 0 && OwnerAlive(h)) ? 1 : 0;
    return n;
  }
  /// Drops every handler (for tests and for tearing down a whole game).
  void Clear() {
    if (raising_ > 0) {
      for (Handler& h : handlers_) {
        if (h.removedAt == 0) h.removedAt = ++clock_;
      }
    } else {
      handlers_.clear();
    }
  }

 private:
  static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);
  using Invoker = void (*)(void* owner, const unsigned char* method, Args... args);

  struct Handler {
    void* owner = nullptr;
    detail::ObjectHandle ownerRef{};  // set when the owner is an Object
    alignas(void*) unsigned char method[kMethodBytes] = {};
    Invoker invoke = nullptr;
    std::uint64_t addedAt = 0;
    std::uint64_t removedAt = 0;  // 0 while subscribed
    bool first = false;           // added with AddFirst
  };

  template <class C>
  static void InvokeMethod(void* owner, const unsigned char* method, Args... args) {
    void (C::*m)(Args...);
    std::memcpy(&m, method, sizeof(m));
    (static_cast<C*>(owner)->*m)(args...);
  }
  static void InvokeFunction(void*, const unsigned char* method, Args... args) {
    void (*f)(Args...);
    std::memcpy(&f, method, sizeof(f));
    f(args...);
  }

  template <class C>
  static Handler MakeHandler(C* owner, void (C::*method)(Args...)) {
    static_assert(sizeof(method) <= kMethodBytes, "member function pointer larger than expected");
    Handler h{};
    h.owner = owner;
    if constexpr (std::is_base_of_v<Object, C>) {
      if (owner != nullptr) h.ownerRef = static_cast<Object*>(owner)->handle();
    }
    std::memcpy(h.method, &method, sizeof(method));
    h.invoke = &InvokeMethod<C>;
    return h;
  }

  static bool Same(const Handler& a, const Handler& b) {
    return a.owner == b.owner && a.invoke == b.invoke &&
           std::memcmp(a.method, b.method, kMethodBytes) == 0;
  }
  static bool OwnerAlive(const Handler& h) {
    return h.ownerRef.index == 0 || detail::ResolveObject(h.ownerRef) != nullptr;
  }

  void RemoveMatching(const Handler& probe) {
    for (std::size_t i = handlers_.size(); i-- > 0;) {
      Handler& h = handlers_[i];
      if (h.removedAt == 0 && Same(h, probe)) {
        if (raising_ > 0) {
          h.removedAt = ++clock_;
        } else {
          handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  }

  void Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].removedAt == 0 && OwnerAlive(handlers_[i])) handlers_[out++] = handlers_[i];
    }
    handlers_.resize(out);
    // Handlers added with AddFirst during a raise move up to join the others at the front. A
    // rotation per handler keeps the order and, unlike std::stable_partition, never allocates.
    std::size_t front = 0;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      if (!handlers_[i].first) continue;
      if (i != front) {
        const auto base = handlers_.begin();
        std::rotate(base + static_cast<std::ptrdiff_t>(front), base + static_cast<std::ptrdiff_t>(i),
                    base + static_cast<std::ptrdiff_t>(i) + 1);
      }
      ++front;
    }
  }

  std::vector<Handler> handlers_;
  std::uint64_t clock_ = 0;
  int raising_ = 0;
};

}  // namespace fieldops

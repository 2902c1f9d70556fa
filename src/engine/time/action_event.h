#pragma once
// ActionEvent<Args...>: the listener list of one widget or one animation event name (a button's
// onClick, a slider's onValueChanged). Unlike the static game events of engine/time/event.h it is a
// member of a component and takes any callable, because screen controllers wire buttons with
// small lambdas ("send ButtonClicked with this name").
//
//   button.onClick.AddListener(this, [this] { ButtonClicked("Play"); });  // guarded by `this`
//   slider.onValueChanged.AddListener(this, &SettingsPanel::UpdateSoundVolume);
//   toggle.onValueChanged.RemoveListener(this, &SettingsPanel::UpdateSoundStatus);
//
// Rules:
// - Listeners run in the order they were added.
// - An invoke works on the listeners present when it began: one added meanwhile first runs on the
//   next invoke; one removed meanwhile does not run any more (removal takes effect at once).
// - A listener with an owner Object is skipped and dropped once its owner is destroyed, so a
//   forgotten RemoveListener cannot call into freed memory. Listeners without owner must not
//   outlive what they capture.
// - Copying an ActionEvent copies no listeners: a copy belongs to another widget (Instantiate
//   copies components), and listeners capture their original target. Wire copies after making
//   them. Moving keeps the listeners.
// - An exception from a listener propagates to the caller of Invoke; later listeners of that
//   invoke do not run.
// - Invoke never allocates; adding allocates the listener's node.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/objects/object.h"

namespace fieldops {

/// Identifies one added listener, for RemoveListener. Zero is "none".
struct ListenerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(ListenerId, ListenerId) = default;
};

template <class... Args>
class ActionEvent {
 public:
  using Callback = std::function<void(Args...)>;

  ActionEvent() = default;
  ActionEvent(const ActionEvent&) {}
  ActionEvent& operator=(const ActionEvent& other) {
    if (this != &other) RemoveAllListeners();
    return *this;
  }
  ActionEvent(ActionEvent&& other) noexcept
      : listeners_(std::move(other.listeners_)), nextId_(other.nextId_) {}
  ActionEvent& operator=(ActionEvent&& other) noexcept {
    if (this != &other) {
      listeners_ = std::move(other.listeners_);
      nextId_ = other.nextId_;
    }
    return *this;
  }
  ~ActionEvent() = default;

  /// Adds a callable with no owner.
  ListenerId AddListener(Callback callback) { return Add(nullptr, std::move(callback), nullptr, nullptr); }

  /// Adds a callable that runs only while `owner` lives.
  ListenerId AddListener(const Object* owner, Callback callback) {
    return Add(owner, std::move(callback), nullptr, nullptr);
  }

  /// Adds a member function of `owner`; owners derived from Object are guarded as above.
  template <class C>
  ListenerId AddListener(C* owner, void (C::*method)(Args...)) {
    static_assert(sizeof(method) <= kKeyBytes, "member function pointer larger than expected");
    unsigned char key[kKeyBytes] = {};
    std::memcpy(key, &method, sizeof(method));
    Callback call = [owner, method](Args... args) { (owner->*method)(args...); };
    const Object* guard = nullptr;
    if constexpr (std::is_base_of_v<Object, C>) guard = owner;
    return Add(guard, std::move(call), owner, key);
  }

  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_) {
      if (l->id == id.value && !l->removed) {
        Drop(*l);
        return;
      }
    }
  }

  /// Removes the most recent matching (owner, method) listener; nothing when there is none.
  template <class C>
  void RemoveListener(C* owner, void (C::*method)(Args...)) {
    unsigned char key[kKeyBytes] = {};
    std::memcpy(key, &method, sizeof(method));
    for (std::size_t i = listeners_.size(); i-- > 0;) {
      Listener& l = *listeners_[i];
      if (!l.removed && l.hasKey && l.target == static_cast<const void*>(owner) &&
          std::memcmp(l.key, key, kKeyBytes) == 0) {
        Drop(l);
        return;
      }
    }
  }

  void RemoveAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    CompactIfIdle();
  }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    const std::size_t count = listeners_.size();
    ++invoking_;
    struct Guard {
      ActionEvent* e;
      ~Guard() {
        if (--e->invoking_ == 0) e->Compact();
      }
    } guard{this};
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
      Listener* l = listeners_[i].get();  // nodes stay put while the vector grows
      if (l->removed) continue;
      if (l->guarded && detail::ResolveObject(l->owner) == nullptr) {
        Drop(*l);
        continue;
      }
      l->call(args...);
    }
  }

  /// Listeners in effect (not removed, owner alive).
  int listenerCount() const {
    int n = 0;
    for (const auto& l : listeners_) {
      if (!l->removed && (!l->guarded || detail::ResolveObject(l->owner) != nullptr)) ++n;
    }
    return n;
  }

 private:
  static constexpr std::size_t kKeyBytes = 2 * sizeof(void*);

  struct Listener {
    std::uint64_t id = 0;
    detail::ObjectHandle owner{};
    bool guarded = false;
    bool removed = false;
    bool hasKey = false;
    const void* target = nullptr;  // for RemoveListener(owner, method)
    alignas(void*) unsigned char key[kKeyBytes] = {};
    Callback call;
  };

  ListenerId Add(const Object* owner, Callback call, const void* target, const unsigned char* key) {
    auto l = std::make_unique<Listener>();
    l->id = ++nextId_;
    if (owner != nullptr) {
      l->owner = owner->handle();
      l->guarded = true;
    }
    if (key != nullptr) {
      l->hasKey = true;
      l->target = target;
      std::memcpy(l->key, key, kKeyBytes);
    }
    l->call = std::move(call);
    ListenerId id{l->id};
    listeners_.push_back(std::move(l));
    return id;
  }

  void Drop(Listener& l) {
    l.removed = true;
    CompactIfIdle();
  }

  // Nodes are freed only outside Invoke: a listener may be removing itself while it runs.
  void CompactIfIdle() {
    if (invoking_ == 0) Compact();
  }

  void Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      if (!listeners_[i]->removed) {
        if (out != i) listeners_[out] = std::move(listeners_[i]);
        ++out;
      }
    }
    listeners_.resize(out);
  }

  std::vector<std::unique_ptr<Listener>> listeners_;
  std::uint64_t nextId_ = 0;
  int invoking_ = 0;
};

}  // namespace fieldops

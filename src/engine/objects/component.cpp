/*
 * Ties a component to the live engine: switching it on and off, timed routines and named delayed
 * calls. The component holds only flags and a pointer to its object, while routines and pending
 * calls sit in the engine state, which is handed the component to find them. Operations that start
 * something go through detail::CurrentState(). Those that stop, cancel or query use
 * Engine::currentOrNull() and, without an engine, do nothing or answer 0 or false.
 */
#include "engine/objects/component.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/internal/engine_state.h"
#include "engine/time/time.h"

namespace fieldops {
namespace {

// The first test fails for NaN as well as for zero and negatives, and isfinite rejects infinity,
// so -2, NaN and infinity all become 0.0.
double NonNegativeSeconds(float seconds) {
  return (seconds > 0.0f && std::isfinite(seconds)) ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

// Members not listed take their in-class defaults: no object, not awake, updateSlot_ -1.
// InstantiateCopy fills in gameObject_ and type_ afterwards.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
  // A routine or delayed call must never run on freed memory, whoever deletes the component.
  if (Engine* e = Engine::currentOrNull()) {
    Engine::State& s = e->state();
    s.routines.StopAll(*this);
    s.delayedCalls.CancelAll(*this);
    s.RemoveFromUpdateList(*this);
  }
}

// These four dereference gameObject_ unchecked. AddComponent constructs the component before
// attaching it, so a component's constructor must not call them.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  detail::LayoutChanged();
  // In these states only the flag is stored and no callback runs. The null test must come first,
  // since the later ones go through the pointer.
  if (gameObject_ == nullptr || gameObject_->isTemplate() || gameObject_->building_ ||
      !gameObject_->activeInHierarchy() || destroyed_) {
    return;
  }
  Engine::State& s = detail::CurrentState();
  if (enabled) {
    s.AwakeAndEnable(*this);
  } else {
    s.DisableComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

// type_ is null until the component is attached, so a call from its constructor yields
// "Component".
std::string_view Component::typeName() const {
  return type_ != nullptr ? std::string_view(type_->name) : std::string_view("Component");
}

Coroutine Component::StartCoroutine(Routine routine) {
  Engine::State& s = detail::CurrentState();
  if (!routine.valid()) return {};
  // The component's own enabled flag is not tested: a disabled component on an active object may
  // still start a routine.
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || destroyed_) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (gameObject_ != nullptr ? gameObject_->name() : std::string()) +
                    "' is inactive (" + std::string(typeName()) + ")");
    return {};
  }
  return s.routines.Start(*this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) {
  if (Engine* e = Engine::currentOrNull()) e->state().routines.Stop(*this, routine);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::currentOrNull()) e->state().routines.StopAll(*this);
}

int Component::runningCoroutineCount() const {
  Engine* e = Engine::currentOrNull();
  return e != nullptr ? e->state().routines.Count(*this) : 0;
}

void Component::Invoke(std::string_view name, std::function<void()> call, float delay) {
  Engine::State& s = detail::CurrentState();
  // Unlike StartCoroutine, an object that is merely inactive is accepted.
  if (gameObject_ == nullptr || gameObject_->isTemplate() || destroyed_) {
    Debug::LogError("Invoke(" + std::string(name) + ") on a template or destroyed component");
    return;
  }
  // The -1.0 marks a call that does not repeat. InvokeRepeating cannot produce it, because
  // NonNegativeSeconds turns a rate of -1 into 0.0, which still repeats.
  s.delayedCalls.Schedule(*this, name, std::move(call), Time::timeAsDouble(), NonNegativeSeconds(delay),
                          -1.0, Time::frameCount());
}

void Component::InvokeRepeating(std::string_view name, std::function<void()> call, float delay,
                                float rate) {
  Engine::State& s = detail::CurrentState();
  if (gameObject_ == nullptr || gameObject_->isTemplate() || destroyed_) {
    Debug::LogError("InvokeRepeating(" + std::string(name) + ") on a template or destroyed component");
    return;
  }
  s.delayedCalls.Schedule(*this, name, std::move(call), Time::timeAsDouble(), NonNegativeSeconds(delay),
                          NonNegativeSeconds(rate), Time::frameCount());
}

void Component::CancelInvoke(std::string_view name) {
  if (Engine* e = Engine::currentOrNull()) e->state().delayedCalls.Cancel(*this, name);
}

void Component::CancelInvoke() {
  if (Engine* e = Engine::currentOrNull()) e->state().delayedCalls.CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
  Engine* e = Engine::currentOrNull();
  return e != nullptr && e->state().delayedCalls.IsPending(*this, name);
}

bool Component::IsInvoking() const {
  Engine* e = Engine::currentOrNull();
  return e != nullptr && e->state().delayedCalls.IsPending(*this);
}

}  // namespace fieldops

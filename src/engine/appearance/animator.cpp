/*
 * Runs a controller's state machine on frame time. Each Update takes at most one transition, then
 * Advance moves the current state's clip on and Deliver calls the receivers of the events it
 * passed. The setters and the transition conditions share the parameters, which are found by hash.
 * A state begins only through Enter, which resets both clocks and raises stateSerial_, by which
 * Deliver notices that a receiver has changed the state under it.
 */
#include "engine/appearance/animator.h"

#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/time/time.h"

namespace fieldops {

namespace {
// A looping clip passes its start at most this often in one update; beyond that the update is
// shortened. Keeps a tiny clip under a long frame from delivering events without bound.
constexpr int kMaxPassesPerUpdate = 8;
}  // namespace

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
  controller_ = controller;
  // Drops the old controller's parameters altogether; ResetToDefaults alone would only zero them.
  // It reads controller_, so the new one must be in place first.
  parameters_.clear();
  ResetToDefaults();
}

Animator::Parameter* Animator::Find(int hash) {
  for (Parameter& p : parameters_) {
    if (p.hash == hash) return &p;
  }
  return nullptr;
}

const Animator::Parameter* Animator::Find(int hash) const {
  for (const Parameter& p : parameters_) {
    if (p.hash == hash) return &p;
  }
  return nullptr;
}

// `type` counts only for a parameter not yet known; an existing one keeps the type it has.
Animator::Parameter& Animator::FindOrAdd(int hash, AnimatorControllerParameterType type) {
  if (Parameter* p = Find(hash)) return *p;
  Parameter p;
  p.hash = hash;
  p.type = type;
  parameters_.push_back(p);
  return parameters_.back();
}

void Animator::ResetToDefaults() {
  // Values of parameters the controller does not declare go back to zero but stay known.
  for (Parameter& p : parameters_) {
    p.f = 0.0f;
    p.i = 0;
    p.b = false;
  }
  if (const AnimatorController* c = controller_.get()) {
    for (const auto& decl : c->parameters()) {
      Parameter& p = FindOrAdd(decl.nameHash, decl.type);
      // A setter may have added the parameter earlier under another type; the declaration wins.
      p.type = decl.type;
      p.f = decl.defaultFloat;
      p.i = decl.defaultInt;
      p.b = decl.type == AnimatorControllerParameterType::Trigger ? false : decl.defaultBool;
    }
    // -1 means no state, and it stays so when the controller has none to enter.
    state_ = -1;
    if (!c->states().empty()) Enter(c->defaultState());
  } else {
    state_ = -1;
  }
}

// Each setter writes its own field and converts nothing: SetInteger on a Float parameter leaves
// the value that GetFloat and the conditions read unchanged.
void Animator::SetInteger(int id, int value) { FindOrAdd(id, AnimatorControllerParameterType::Int).i = value; }
int Animator::GetInteger(int id) const {
  const Parameter* p = Find(id);
  return p != nullptr ? p->i : 0;
}
void Animator::SetFloat(int id, float value) { FindOrAdd(id, AnimatorControllerParameterType::Float).f = value; }
float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id);
  return p != nullptr ? p->f : 0.0f;
}
void Animator::SetBool(int id, bool value) { FindOrAdd(id, AnimatorControllerParameterType::Bool).b = value; }
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id);
  return p != nullptr && p->b;
}
void Animator::SetTrigger(int id) { FindOrAdd(id, AnimatorControllerParameterType::Trigger).b = true; }
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Find(id)) p->b = false;
}

// Entering the current state again restarts it and still raises the serial, so a delivery under
// way stops in that case too.
void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0;
  stateElapsed_ = 0.0;
  justEntered_ = true;
  ++stateSerial_;
}

// Bypasses transitions and their conditions. An unknown name leaves the current state running.
void Animator::Play(std::string_view stateName) {
  const AnimatorController* c = controller_.get();
  const int index = c != nullptr ? c->FindState(StringToHash(stateName)) : -1;
  if (index < 0) {
    Debug::LogWarning("Animator '" + name() + "': no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(index);
}

std::string_view Animator::currentStateName() const {
  const AnimatorController* c = controller_.get();
  if (c == nullptr || state_ < 0 || state_ >= static_cast<int>(c->states().size())) return {};
  return c->states()[static_cast<std::size_t>(state_)].name;
}

ActionEvent<const AnimationEvent&>& Animator::eventReceivers(std::string_view functionName) {
  for (auto& r : receivers_) {
    if (r.first == functionName) return r.second;
  }
  receivers_.emplace_back(std::string(functionName), ActionEvent<const AnimationEvent&>());
  return receivers_.back().second;
}

// Enters the default state only when there is none, so a state entered earlier is not restarted.
void Animator::OnEnable() {
  const AnimatorController* c = controller_.get();
  if (state_ < 0 && c != nullptr && !c->states().empty()) Enter(c->defaultState());
}

void Animator::OnDisable() { ResetToDefaults(); }

// A condition on an unknown parameter fails in every mode, IfNot and NotEqual included.
bool Animator::ConditionHolds(const AnimatorCondition& cond) const {
  const Parameter* p = Find(cond.parameterHash);
  if (p == nullptr) return false;
  const bool isInt = p->type == AnimatorControllerParameterType::Int;
  const float v = isInt ? static_cast<float>(p->i) : p->f;
  switch (cond.mode) {
    case AnimatorConditionMode::If:
      return p->b;
    case AnimatorConditionMode::IfNot:
      return !p->b;
    case AnimatorConditionMode::Greater:
      return v > cond.threshold;
    case AnimatorConditionMode::Less:
      return v < cond.threshold;
    case AnimatorConditionMode::Equals:
      // Integers are compared as integers against the rounded threshold, so 2.6 matches 3.
      return isInt ? p->i == static_cast<int>(std::lround(cond.threshold)) : v == cond.threshold;
    case AnimatorConditionMode::NotEqual:
      return isInt ? p->i != static_cast<int>(std::lround(cond.threshold)) : v != cond.threshold;
  }
  return false;
}

// The first transition in the controller's order whose tests all pass wins; one without conditions
// passes them at once.
void Animator::TryTransition() {
  const AnimatorController* c = controller_.get();
  if (c == nullptr) return;
  for (const AnimatorStateTransition& t : c->transitions()) {
    if (t.from == AnimatorStateTransition::kAnyState) {
      // Without this, an any-state transition would restart its own target on every update while
      // its conditions hold.
      if (t.to == state_) continue;
    } else {
      if (t.from != state_) continue;
      if (t.exitTime >= 0.0f) {
        const AnimationClip* clip = c->states()[static_cast<std::size_t>(state_)].motion.get();
        const double length = clip != nullptr ? static_cast<double>(clip->length()) : 0.0;
        // Exit time is measured in clip lengths: 1.5 s into a 2 s clip gives 0.75. A state without
        // a clip, or with one of zero length, counts as played once.
        const double played = length > 0.0 ? stateElapsed_ / length : 1.0;
        if (played < static_cast<double>(t.exitTime)) continue;
      }
    }
    bool holds = true;
    for (const AnimatorCondition& cond : t.conditions) {
      if (!ConditionHolds(cond)) {
        holds = false;
        break;
      }
    }
    if (!holds) continue;
    // Triggers are used up only by the transition taken; one whose transition does not pass stays
    // set for later updates.
    for (const AnimatorCondition& cond : t.conditions) {
      Parameter* p = Find(cond.parameterHash);
      if (p != nullptr && p->type == AnimatorControllerParameterType::Trigger) p->b = false;
    }
    Enter(t.to);
    return;
  }
}

bool Animator::Deliver(const AnimationClip& clip, double from, double to, bool includeFrom) {
  const std::uint64_t serial = stateSerial_;
  const auto& events = clip.events();
  // Index loop: a receiver may add events to the clip.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const double t = static_cast<double>(events[i].time);
    if (t > to) break;
    // The range excludes its start, so an event exactly where the last update ended does not fire
    // twice. includeFrom admits it on entering a state or starting a loop again.
    if (includeFrom ? t < from : t <= from) continue;
    const AnimationEvent& e = events[i];
    ActionEvent<const AnimationEvent&>* receivers = nullptr;
    for (auto& r : receivers_) {
      if (r.first == e.functionName) {
        receivers = &r.second;
        break;
      }
    }
    if (receivers == nullptr || receivers->listenerCount() == 0) {
      Debug::LogWarning("Animator '" + name() + "': animation event '" + e.functionName +
                        "' of clip '" + clip.name() + "' has no receiver");
    } else {
      receivers->Invoke(e);
    }
    // After a state change or a disable, the remaining events belong to a playback that is over.
    if (stateSerial_ != serial || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::Advance(double step) {
  const AnimatorController* c = controller_.get();
  if (c == nullptr || state_ < 0) return;
  const AnimatorState& s = c->states()[static_cast<std::size_t>(state_)];
  const double delta = step * static_cast<double>(s.speed);
  if (delta < 0.0) return;  // playing backwards is not supported; hold
  const bool entered = justEntered_;
  // Cleared before delivery, because a receiver may enter a state and set it anew.
  justEntered_ = false;
  // Unlike stateTime_, this never wraps or stops at the clip's end, so exit times above 1 can be
  // reached.
  stateElapsed_ += delta;
  const AnimationClip* clip = s.motion.get();
  if (clip == nullptr) return;
  const double length = static_cast<double>(clip->length());
  // A looping clip of zero length is played as a single pass, since looping it would never use up
  // the remaining time.
  if (!clip->isLooping() || length <= 0.0) {
    const double from = stateTime_;
    const double to = from + delta < length ? from + delta : length;
    // A finished clip stays silent, but a state just entered still delivers its events at time 0,
    // even with a zero step.
    if (to <= from && !entered) return;
    // Stored before Deliver, so that the zero set by a receiver's Play is not overwritten.
    stateTime_ = to;
    Deliver(*clip, from, to, entered);
    return;
  }
  double local = stateTime_;
  double remaining = delta;
  bool includeFrom = entered;
  // With a 1 s clip at 0.75 and a step of 0.5, the first pass delivers up to 1, the second from 0
  // to 0.25, where stateTime_ ends. Time left after the last allowed pass is dropped.
  for (int pass = 0; pass < kMaxPassesPerUpdate; ++pass) {
    const double end = local + remaining;
    if (end < length) {
      stateTime_ = end;
      Deliver(*clip, local, end, includeFrom);
      return;
    }
    stateTime_ = 0.0;
    if (!Deliver(*clip, local, length, includeFrom)) return;
    remaining = end - length;
    local = 0.0;
    includeFrom = true;  // the next pass starts at the clip's start
  }
}

void Animator::Update() {
  const float dt = updateMode_ == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Transitions come first, so a state entered here delivers its opening events in the same
  // update.
  TryTransition();
  Advance(static_cast<double>(dt) * static_cast<double>(speed_));
}

}  // namespace fieldops

/*
 * Builds the tables an animator runs from: parameters, states and transitions are appended to
 * vectors, with parameters and states found by linear search on their name hash. States are
 * referred to by index, so they must be added before SetDefaultState or AddTransition can name
 * them. Bad declarations throw before anything is stored.
 */
#include "engine/appearance/animator_controller.h"

#include <stdexcept>

#include "engine/appearance/animator.h"

namespace fieldops {

int AnimatorController::AddParameter(std::string_view name, AnimatorControllerParameterType type) {
  const int hash = Animator::StringToHash(name);
  for (const auto& p : parameters_) {
    // Compares hashes, not text, so two different names that collide are refused too; lookups by
    // hash could not tell them apart.
    if (p.nameHash == hash) {
      throw std::invalid_argument("Animator controller '" + this->name() + "': parameter '" +
                                  std::string(name) + "' is declared twice");
    }
  }
  AnimatorControllerParameter p;
  p.name.assign(name);
  p.nameHash = hash;
  p.type = type;
  parameters_.push_back(std::move(p));
  return hash;
}

// The reference points into parameters_, so a later AddParameter may invalidate it.
AnimatorControllerParameter& AnimatorController::parameter(int hash) {
  for (auto& p : parameters_) {
    if (p.nameHash == hash) return p;
  }
  throw std::out_of_range("Animator controller '" + name() + "': no such parameter");
}

int AnimatorController::AddState(std::string_view name, AnimationClip* motion) {
  const int hash = Animator::StringToHash(name);
  if (FindState(hash) >= 0) {
    throw std::invalid_argument("Animator controller '" + this->name() + "': state '" +
                                std::string(name) + "' exists already");
  }
  AnimatorState s;
  s.name.assign(name);
  s.nameHash = hash;
  s.motion = motion;
  states_.push_back(std::move(s));
  // The new state is last: the first one gets index 0, which is what defaultState_ starts as.
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(int index) {
  if (index < 0 || index >= static_cast<int>(states_.size())) {
    throw std::out_of_range("Animator controller '" + name() + "': no state " + std::to_string(index));
  }
  defaultState_ = index;
}

int AnimatorController::FindState(int nameHash) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].nameHash == nameHash) return static_cast<int>(i);
  }
  return -1;
}

AnimatorStateTransition& AnimatorController::AddTransition(int from, int to) {
  const int n = static_cast<int>(states_.size());
  // kAnyState is -1 and would fail the range check, so it is let through first, for the source
  // only.
  if ((from != AnimatorStateTransition::kAnyState && (from < 0 || from >= n)) || to < 0 || to >= n) {
    throw std::out_of_range("Animator controller '" + name() + "': a transition names a missing state");
  }
  AnimatorStateTransition t;
  t.from = from;
  t.to = to;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

}  // namespace fieldops

#pragma once
// AnimatorController: the authored state machine an Animator runs: parameters with defaults,
// states that play clips, and transitions guarded by parameter conditions. An asset shared by
// every animator that uses it; each animator keeps its own parameter values and state.
//
// Transitions are tried in the order they were added, at most one per animator update. A
// transition from any state never re-enters the state the animator is in (so "PickupAnimIndex
// equals 0 -> Appear" plays Appear once, not every frame while the value stays 0).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/appearance/animation_clip.h"
#include "engine/objects/object.h"

namespace fieldops {

enum class AnimatorControllerParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t {
  If,        // bool or trigger is set
  IfNot,     // bool is clear
  Greater,   // int or float above threshold
  Less,      // int or float below threshold
  Equals,    // int equals threshold
  NotEqual,  // int differs from threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameterHash = 0;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  Ref<AnimationClip> motion;  // may be empty: the state then just holds
  float speed = 1.0f;
};

struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold; none: only exitTime counts
  /// With exitTime >= 0 the transition waits until the source state has played that many clip
  /// lengths (1 = once through). Ignored for transitions from any state.
  float exitTime = -1.0f;
};

class AnimatorController final : public Object {
 public:
  explicit AnimatorController(std::string_view name = "AnimatorController") : Object(name) {}

  /// Declares a parameter and returns its hash. A second declaration of a name throws
  /// std::invalid_argument.
  int AddParameter(std::string_view name, AnimatorControllerParameterType type);
  AnimatorControllerParameter& parameter(int hash);

  /// Adds a state and returns its index; the first state added is the default one. A duplicate
  /// name throws std::invalid_argument.
  int AddState(std::string_view name, AnimationClip* motion = nullptr);
  void SetDefaultState(int index);
  int defaultState() const { return defaultState_; }
  /// Index of the state with that name hash, -1 when none.
  int FindState(int nameHash) const;

  /// Adds a transition and returns it for adding conditions (valid until the next
  /// AddTransition); indices out of range throw std::out_of_range.
  AnimatorStateTransition& AddTransition(int from, int to);

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  std::vector<AnimatorState>& states() { return states_; }
  const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorStateTransition> transitions_;
  int defaultState_ = 0;
};

}  // namespace fieldops

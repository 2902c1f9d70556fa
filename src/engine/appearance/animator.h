#pragma once
// Animator: runs an AnimatorController on its object: parameters by name hash, the current
// state, and the events of the clip that plays.
//
// - Parameters are addressed by Animator::StringToHash(name) (32-bit FNV-1a of the name's
//   bytes: fixed, the same on every build, usable in constexpr constants) or by name. A
//   parameter the controller does not declare is created on first use, so an animator without a
//   controller still keeps values for whoever reads them.
// - Each Update (scaled time by default, unscaled with UpdateMode::UnscaledTime, times speed):
//   first at most one transition whose conditions hold (triggers it used are consumed), then the
//   current state's clip advances and every event passed in that step is delivered: events at
//   the state's very start when it has just been entered, otherwise those after the previous
//   position up to and including the new one; a looping clip delivers again on every pass.
// - An event calls the receivers registered for its function name on this animator (the
//   stand-in for calling that method on the object's components); an event nobody receives
//   writes a warning to the debug log.
// - Disabling the animator (or deactivating its object) resets it: parameters back to their
//   defaults, the default state from its start, as a pooled object reused should look.
// Steady-state updates do not allocate.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/action_event.h"
#include "engine/appearance/animator_controller.h"
#include "engine/objects/component.h"

namespace fieldops {

class Animator final : public Component {
 public:
  enum class UpdateMode : std::uint8_t { Normal, UnscaledTime };

  static constexpr int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  Animator() = default;

  AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  /// Installs a controller and resets the animator to it.
  void SetRuntimeAnimatorController(AnimatorController* controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  UpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

  void SetInteger(int id, int value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  /// A trigger stays set until a transition uses it or ResetTrigger clears it.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

  /// Enters the named state at once, from its start. An unknown name writes a warning and
  /// changes nothing.
  void Play(std::string_view stateName);
  /// The current state's name; empty without a controller.
  std::string_view currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  /// Seconds played in the current state (times speeds), not wrapped.
  float currentStateTime() const { return static_cast<float>(stateElapsed_); }

  /// The receivers of events calling `functionName`. Register in Awake or OnEnable:
  ///   anim.eventReceivers("UpdateAnimationEvent").AddListener(this, [this](const AnimationEvent&)
  ///       { UpdateAnimationEvent(); });
  ActionEvent<const AnimationEvent&>& eventReceivers(std::string_view functionName);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Parameter {
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  Parameter* Find(int hash);
  const Parameter* Find(int hash) const;
  Parameter& FindOrAdd(int hash, AnimatorControllerParameterType type);
  void ResetToDefaults();
  void Enter(int state);
  bool ConditionHolds(const AnimatorCondition& c) const;
  void TryTransition();
  void Advance(double step);
  /// Delivers the clip's events in [from, to] (from included only when includeFrom). Returns
  /// false when a receiver changed the state, which ends the step.
  bool Deliver(const AnimationClip& clip, double from, double to, bool includeFrom);

  Ref<AnimatorController> controller_;
  float speed_ = 1.0f;
  UpdateMode updateMode_ = UpdateMode::Normal;

  std::vector<Parameter> parameters_;
  int state_ = -1;
  double stateTime_ = 0.0;     // position in the clip, wrapped for looping clips
  double stateElapsed_ = 0.0;  // time in the state, not wrapped
  bool justEntered_ = false;
  std::uint64_t stateSerial_ = 0;  // changes on every Enter, so a receiver's Play is noticed
  std::deque<std::pair<std::string, ActionEvent<const AnimationEvent&>>> receivers_;
};

}  // namespace fieldops

#pragma once
// AnimationClip: a timeline asset of a given length with named events on it. The headless engine
// animates no bones; what matters to the game is how long a clip runs and which calls its
// events make (a drop's burst, a swoosh sound) as an Animator plays past them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/object.h"

namespace fieldops {

/// A named call at a time of a clip. Receivers register by functionName on the Animator.
struct AnimationEvent {
  float time = 0.0f;  // seconds from the clip's start
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

class AnimationClip final : public Object {
 public:
  /// A length that is negative or not finite throws std::invalid_argument naming the clip.
  AnimationClip(std::string_view name, float lengthSeconds, bool loop = false);

  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  void SetLooping(bool loop) { loop_ = loop; }

  /// Adds an event; events are kept in time order (equal times in the order added). A time
  /// outside 0..length or an empty function name throws std::invalid_argument.
  void AddEvent(AnimationEvent event);
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  float length_;
  bool loop_;
  std::vector<AnimationEvent> events_;
};

}  // namespace fieldops

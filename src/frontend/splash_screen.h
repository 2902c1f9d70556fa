#pragma once
// SplashScreen: four status lines, two seconds apart, then the authored next scene loads in the
// background and takes over once it is ready. The waits count scaled time; the sequence first
// sets the time scale back to 1, so it also runs after a scene that ended frozen.

#include <string>

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/time/routine.h"
#include "engine/widgets/text.h"

namespace fieldops {

class SplashScreen final : public Component {
 public:
  /// Shows the status line.
  Ref<Text> timepassStrings;
  /// Authored; not read.
  float waitBeforeNextScene = 4.0f;
  /// The scene loaded at the end of the sequence.
  std::string nextSceneName;

  SplashScreen() = default;
  SplashScreen(const SplashScreen& other) = default;

 protected:
  void Start() override;

 private:
  Routine Sequence();
};

}  // namespace fieldops

#pragma once
// LoadingSmoothSceneScript: the loading scene between the menus and a mission. It silences the
// music, counts a progress figure up to 100 and, two seconds after the scene started, loads the
// mission scene "Gameplay" as soon as it is available.
//
// The wait counts scaled time, and a finished mission leaves the time scale at 0 (its end
// screens freeze the game). The loading scene therefore runs at normal speed: it sets the time
// scale to 1 on its first frame, so the mission always starts, however the scene before ended.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"

namespace fieldops {

class LoadingSmoothSceneScript final : public Component {
 public:
  /// Seconds of scaled time before the mission scene may load.
  static constexpr float kDelaySeconds = 2.0f;

  /// Progress bar, 0 to 1.
  Ref<Slider> loadingSlider;
  /// Progress figure.
  Ref<Text> loadingText;
  /// Set once the delay has passed; from then on the mission scene loads once it is available.
  bool loadGameplay = false;

  /// The delayed call that ends the wait.
  void CanLoadGameplay();

  LoadingSmoothSceneScript() = default;
  LoadingSmoothSceneScript(const LoadingSmoothSceneScript& other) = default;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace fieldops

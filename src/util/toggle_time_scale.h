#pragma once
// Time-scale switches for panels: a pause panel freezes the game while it shows and releases it
// to normal speed when it hides, whatever the speed was before (slow motion included).

#include "engine/objects/component.h"
#include "engine/time/time.h"

namespace fieldops {

class ToggleTimeScale : public Component {
 protected:
  void OnEnable() override {
    if (Time::timeScale() != 0.0f) Time::SetTimeScale(0.0f);
  }
  void OnDisable() override {
    if (Time::timeScale() != 1.0f) Time::SetTimeScale(1.0f);
  }
};

/// On showing: normal speed.
class SetTimeScaleToOne : public Component {
 protected:
  void OnEnable() override {
    if (Time::timeScale() != 1.0f) Time::SetTimeScale(1.0f);
  }
};

}  // namespace fieldops

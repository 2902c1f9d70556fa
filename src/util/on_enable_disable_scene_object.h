#pragma once
// Authored notification lists raised when the object is shown and hidden: panels use them to
// start effects, play sounds or switch other objects without a dedicated script.

#include "engine/time/action_event.h"
#include "engine/objects/component.h"

namespace fieldops {

class OnEnableDisableSceneObject : public Component {
 public:
  ActionEvent<> onEnableSceneObject;
  ActionEvent<> onDisableSceneObject;

 protected:
  void OnEnable() override { onEnableSceneObject.Invoke(); }
  void OnDisable() override { onDisableSceneObject.Invoke(); }
};

/// The same for the control-panel image, kept as its own type because scenes refer to it by name.
class ShowHideCPImage : public Component {
 public:
  ActionEvent<> onEnableEvent;
  ActionEvent<> onDisableEvent;

 protected:
  void OnEnable() override { onEnableEvent.Invoke(); }
  void OnDisable() override { onDisableEvent.Invoke(); }
};

}  // namespace fieldops

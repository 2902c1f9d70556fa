#pragma once
// Behaviours that switch other objects when their own object is shown or hidden. An authored
// reference left empty, or whose object has been destroyed, is skipped.

#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

/// On hiding: hides either the single object or, in list mode, every object of the list.
class DisableObjectOnDisable : public Component {
 public:
  bool disableMultipleObjects = false;
  Ref<GameObject> objectToDisable;
  std::vector<Ref<GameObject>> objectsToDisable;

 protected:
  void OnDisable() override {
    if (disableMultipleObjects) {
      for (const Ref<GameObject>& object : objectsToDisable) {
        if (object) object->SetActive(false);
      }
      return;
    }
    if (objectToDisable) objectToDisable->SetActive(false);
  }
};

/// On showing: hides `objectToDisable`.
class DisableObjectOnEnable : public Component {
 public:
  Ref<GameObject> objectToDisable;

 protected:
  void OnEnable() override {
    if (objectToDisable) objectToDisable->SetActive(false);
  }
};

/// On hiding: shows `objectToEnable`.
class EnableObjectOnDisable : public Component {
 public:
  Ref<GameObject> objectToEnable;

 protected:
  void OnDisable() override {
    if (objectToEnable) objectToEnable->SetActive(true);
  }
};

/// On showing: shows `objectToEnable`.
class EnableObjectOnEnable : public Component {
 public:
  Ref<GameObject> objectToEnable;

 protected:
  void OnEnable() override {
    if (objectToEnable) objectToEnable->SetActive(true);
  }
};

}  // namespace fieldops

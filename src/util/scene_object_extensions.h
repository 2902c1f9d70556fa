#pragma once
// Component lookups on a game object that add what is missing.

#include "engine/objects/game_object.h"

namespace fieldops {

class SceneObjectExtensions {
 public:
  /// The first T on the object (components waiting for destruction count), or a new one.
  template <class T>
  static T& GetOrAddComponent(GameObject& gameObject) {
    if (T* existing = gameObject.GetComponent<T>()) return *existing;
    return gameObject.AddComponent<T>();
  }
  template <class T>
  static bool HasComponent(const GameObject& gameObject) {
    return gameObject.GetComponent<T>() != nullptr;
  }
};

}  // namespace fieldops

#pragma once
// Component lookups on a component's own object, for code that holds a component and needs a
// sibling of it:  auto& body = ComponentExtensions::GetOrAddComponent<Rigidbody>(collider);

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "util/scene_object_extensions.h"

namespace fieldops {

class ComponentExtensions {
 public:
  /// Adds a new T to the component's object, even when it carries one already.
  template <class T>
  static T& AddComponent(const Component& component) {
    return component.gameObject().AddComponent<T>();
  }
  /// The T already on the component's object, or a new one added there.
  template <class T>
  static T& GetOrAddComponent(const Component& component) {
    return SceneObjectExtensions::GetOrAddComponent<T>(component.gameObject());
  }
  template <class T>
  static bool HasComponent(const Component& component) {
    return SceneObjectExtensions::HasComponent<T>(component.gameObject());
  }
};

}  // namespace fieldops

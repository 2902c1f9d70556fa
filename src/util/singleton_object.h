#pragma once
// What the singleton bases share: the hide flags of their on-demand objects and the creation of
// those objects.

#include "engine/objects/game_object.h"
#include "engine/objects/object.h"

namespace fieldops {

/// The hide-flags value 61 given to objects that singletons create on demand: hidden in the
/// hierarchy, not editable, never saved with a scene or a build, never removed by the clean-up of
/// unreferenced assets. Its lowest bit is the engine's HideFlags::DontSave, so such an object
/// also survives scene loads.
inline constexpr HideFlags kHideAndDontSave = static_cast<HideFlags>(61u);
static_assert(HasFlag(kHideAndDontSave, HideFlags::DontSave),
              "on-demand singleton objects must survive scene loads");

namespace detail {

/// Creates the object an accessor found no component for and adds a T to it. The T's creation
/// step runs inside AddComponent (outside a scene builder), before this returns.
template <class T>
T& CreateSingletonObject(bool hidden) {
  if (hidden) {
    GameObject& object = GameObject::Create();
    object.SetHideFlags(kHideAndDontSave);
    return object.template AddComponent<T>();
  }
  return GameObject::Create(ComponentType::Of<T>().name).template AddComponent<T>();
}

/// The accessor of every base: the registered component, else the first active T in the loaded
/// scenes, else a new one on a new object (hidden, or named after T).
template <class T>
T& FindOrCreateSingleton(Ref<T>& field, bool hidden) {
  if (!field) field = Object::FindObjectOfType<T>();
  if (!field) field = &CreateSingletonObject<T>(hidden);
  return *field;
}

/// Whether `field` holds a live component other than `self`. A component the accessor found and
/// registered before its own creation step ran is the registered one, not a copy to remove.
template <class T, class Self>
bool HoldsAnother(const Ref<T>& field, const Self* self) {
  const T* held = field.get();
  return held != nullptr && static_cast<const void*>(held) != static_cast<const void*>(self);
}

}  // namespace detail
}  // namespace fieldops

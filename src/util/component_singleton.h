#pragma once
// ComponentSingleton<T> and PersistentComponentSingleton<T>: one globally reachable T, found in
// the loaded scenes or created on a hidden object (kHideAndDontSave) on first use.
//
//   class EventManagerSingleton : public PersistentComponentSingleton<EventManagerSingleton> {};
//   EventManagerSingleton& events = EventManagerSingleton::Instance();
//
// ComponentSingleton has no creation step: copies placed in scenes are all kept and Instance()
// returns whichever it found first. PersistentComponentSingleton keeps its object across scene
// loads and destroys the object of any later copy at that copy's creation (Awake).
//
// A derived class that needs its own Awake must call the base's Awake first.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "util/singleton_object.h"

namespace fieldops {

template <class T>
class ComponentSingleton : public Component {
 public:
  /// The registered component; empty until found or created, and again once it is destroyed.
  static inline Ref<T> _instance;

  /// The registered component, else the first active one in the loaded scenes, else a new one
  /// on a new hidden object.
  static T& Instance() {
    return detail::FindOrCreateSingleton(_instance, true);
  }
};

template <class T>
class PersistentComponentSingleton : public Component {
 public:
  static inline Ref<T> instance;

  /// As ComponentSingleton::Instance.
  static T& Instance() {
    return detail::FindOrCreateSingleton(instance, true);
  }

 protected:
  void Awake() override {
    Object::DontDestroyOnLoad(&gameObject());
    if (detail::HoldsAnother(instance, this)) {
      Object::Destroy(&gameObject());
      return;
    }
    instance = static_cast<T*>(this);
  }
};

}  // namespace fieldops

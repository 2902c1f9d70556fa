#pragma once
// Singleton<T> and SingletonScene<T>: one globally reachable T, found in the loaded scenes or
// created on first use on a visible object named after the type ("LoggingAnalytics").
//
// Singleton keeps the first registered component across scene loads and destroys the whole
// object of any later copy at that copy's creation (Awake). SingletonScene registers only when
// nothing is registered and marks nothing: it dies with its scene, and a later scene's copy takes
// over only once the earlier one is gone (at the next Instance() or at its own creation).
//
// A derived class that needs its own Awake must call the base's Awake first.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "util/singleton_object.h"

namespace fieldops {

template <class T>
class Singleton : public Component {
 public:
  /// The registered component; empty until found or created, and again once it is destroyed.
  static inline Ref<T> instance;

  /// The registered component, else the first active one in the loaded scenes, else a new one
  /// on a new object named after T.
  static T& Instance() {
    return detail::FindOrCreateSingleton(instance, false);
  }

 protected:
  void Awake() override {
    if (detail::HoldsAnother(instance, this)) {
      Object::Destroy(&gameObject());
      return;
    }
    instance = static_cast<T*>(this);
    Object::DontDestroyOnLoad(&gameObject());
  }
};

template <class T>
class SingletonScene : public Singleton<T> {
 protected:
  void Awake() override {
    if (!Singleton<T>::instance) Singleton<T>::instance = static_cast<T*>(this);
  }
};

}  // namespace fieldops

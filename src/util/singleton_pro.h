#pragma once
// SingletonPro<T> and SingletonScenePro<T>: the same rules as Singleton<T> and SingletonScene<T>
// (util/singleton.h), for classes that must also be a ROL.

#include "engine/objects/component.h"
#include "engine/objects/object.h"
#include "util/singleton_object.h"

namespace fieldops {

/// An empty component class: a common base that lets code find or hold any SingletonPro.
class ROL : public Component {};

template <class T>
class SingletonPro : public ROL {
 public:
  static inline Ref<T> instance;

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
class SingletonScenePro : public SingletonPro<T> {
 protected:
  void Awake() override {
    if (!SingletonPro<T>::instance) SingletonPro<T>::instance = static_cast<T*>(this);
  }
};

}  // namespace fieldops

#pragma once
// SingletonInternal<T>: registers the first T created while none is registered, and offers no
// accessor: code that must not create the component on demand reads `instance` and skips its
// work when it is empty.

#include "engine/objects/component.h"
#include "engine/objects/object.h"

namespace fieldops {

template <class T>
class SingletonInternal : public Component {
 public:
  static inline Ref<T> instance;

 protected:
  void Awake() override {
    if (!instance) instance = static_cast<T*>(this);
  }
};

}  // namespace fieldops

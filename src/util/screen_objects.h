#pragma once
// Showing, hiding and numbering the optional objects of a screen. Authored references may be left
// empty in a scene; each helper then does nothing (and an empty object counts as not showing), so
// a screen with a missing widget loses that widget only.

#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/widgets/text.h"

namespace fieldops::screen {

/// Whether the object is showing (active in the hierarchy); false for an empty reference.
inline bool IsShowing(const Ref<GameObject>& object) {
  const GameObject* go = object.get();
  return go != nullptr && go->activeInHierarchy();
}

/// Whether the component's object is showing; false for an empty reference.
template <class T>
bool IsShowing(const Ref<T>& component) {
  const T* c = component.get();
  return c != nullptr && c->gameObject().activeInHierarchy();
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

/// Shows or hides the object a widget sits on.
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject().SetActive(shown);
}

/// Writes `value` in plain decimal digits without allocating (Text::SetNumber).
inline void SetNumber(const Ref<Text>& text, int value) {
  if (Text* t = text.get()) t->SetNumber(value);
}

}  // namespace fieldops::screen

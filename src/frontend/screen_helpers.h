#pragma once
// The few operations every screen controller of the menus repeats on its authored references:
// show, hide, test for showing, write a text. Authored references may be left empty in a scene;
// each helper then does nothing (and an empty object counts as not showing), so a screen with a
// missing widget loses that widget only.

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text.h"

namespace fieldops::screen {

/// Whether the object is showing (active in the hierarchy); false for an empty reference.
inline bool IsShowing(const Ref<GameObject>& object) {
  GameObject* go = object.get();
  return go != nullptr && go->activeInHierarchy();
}

/// Whether the component's object is showing; false for an empty reference.
template <class T>
bool IsShowing(const Ref<T>& component) {
  T* c = component.get();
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

inline void SetText(const Ref<Text>& text, std::string_view value) {
  if (Text* t = text.get()) t->SetText(value);
}

/// A number in its shortest decimal form, as players read stats: 36, 37.5, 0.1 (never an
/// exponent).
std::string FormatNumber(float value);

}  // namespace fieldops::screen

#include "engine/selectable.h"

#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"

namespace fieldops {

namespace {

// Widget hierarchies are a few levels deep, so a walk up the parents is cheap, as long as each
// object is asked by exact class (a pointer comparison) rather than with a cast per component:
// the screen model asks this of every shown control every frame.
template <class T>
const T* Exactly(const GameObject& go) {
  for (int i = 0, n = go.componentCount(); i < n; ++i) {
    const Component& c = go.GetComponentAt(i);
    if (c.IsExactly<T>()) return static_cast<const T*>(&c);
  }
  return nullptr;
}

// Visits the start object first and stops early once the visitor returns false.
template <class Visit>
void ForEachAncestorObject(const GameObject& start, Visit visit) {
  for (const GameObject* go = &start; go != nullptr; go = go->parentObject()) {
    if (!visit(*go)) return;
  }
}

}  // namespace

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  bool ok = true;
  ForEachAncestorObject(gameObject(), [&](const GameObject& go) {
    const CanvasGroup* group = Exactly<CanvasGroup>(go);
    if (group == nullptr) return true;
    if (!group->interactable()) {
      ok = false;
      return false;
    }
    return !group->ignoreParentGroups();
  });
  return ok;
}

bool Selectable::IsShown() const {
  if (!isActiveAndEnabled()) return false;
  bool shown = true;
  ForEachAncestorObject(gameObject(), [&](const GameObject& go) {
    const Canvas* canvas = Exactly<Canvas>(go);
    if (canvas != nullptr && !canvas->enabled()) {
      shown = false;
      return false;
    }
    return true;
  });
  return shown;
}

bool Selectable::AcceptsInput() const {
  if (!IsShown() || !IsInteractable()) return false;
  bool reached = true;
  ForEachAncestorObject(gameObject(), [&](const GameObject& go) {
    const CanvasGroup* group = Exactly<CanvasGroup>(go);
    if (group == nullptr) return true;
    if (!group->blocksRaycasts()) {
      reached = false;
      return false;
    }
    return !group->ignoreParentGroups();
  });
  return reached;
}

}  // namespace fieldops

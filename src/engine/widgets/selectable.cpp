/*
 * Answers whether a widget can be used right now by walking from its object up through the parents
 * and stopping at the first object that settles the question. AcceptsInput joins the two other
 * tests with a walk of its own. Nothing is cached, so a change to a group or canvas counts at the
 * next call.
 */
#include "engine/widgets/selectable.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/objects/game_object.h"

namespace fieldops {

namespace {

// The visitor returns true to go on to the parent and false to stop; the start object itself is
// visited first.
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
    const CanvasGroup* group = go.GetComponentExactly<CanvasGroup>();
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
    const Canvas* canvas = go.GetComponentExactly<Canvas>();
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
    const CanvasGroup* group = go.GetComponentExactly<CanvasGroup>();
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

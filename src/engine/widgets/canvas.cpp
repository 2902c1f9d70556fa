/*
 * Tracks enabled canvases in the engine's state, in enabling order, and tells root canvases from
 * nested ones by walking up the parents.
 */
#include "engine/widgets/canvas.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/internal/engine_state.h"

namespace fieldops {

bool Canvas::isRootCanvas() const {
  for (const GameObject* go = gameObject().parentObject(); go != nullptr; go = go->parentObject()) {
    if (go->GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

std::span<Canvas* const> Canvas::EnabledCanvases() {
  Engine* e = Engine::currentOrNull();
  if (e == nullptr) return {};
  return e->state().canvases;
}

void Canvas::OnEnable() {
  auto& list = Engine::current().state().canvases;
  // Appending puts a re-enabled canvas last, and the erase in OnDisable keeps the order of the
  // others.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
  Engine* e = Engine::currentOrNull();
  if (e == nullptr) return;
  auto& list = e->state().canvases;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace fieldops

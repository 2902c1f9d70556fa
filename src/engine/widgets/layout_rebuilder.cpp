/*
 * Walks a widget subtree depth first, applying an object's enabled grid before visiting its
 * children, and keeps a static count of calls with the latest root.
 */
#include "engine/widgets/layout_rebuilder.h"

#include "engine/objects/game_object.h"
#include "engine/widgets/grid_layout_group.h"

namespace fieldops {

namespace {

void Rebuild(GameObject& go) {
  // An inactive object ends the walk for its whole subtree.
  if (!go.activeInHierarchy()) return;
  if (GridLayoutGroup* grid = go.GetComponent<GridLayoutGroup>(); grid != nullptr && grid->enabled()) {
    grid->ApplyLayout();
  }
  for (int i = 0; i < go.childCount(); ++i) Rebuild(go.GetChildObject(i));
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  ++rebuildCount_;
  lastRebuilt_ = &layoutRoot;
  Rebuild(layoutRoot.gameObject());
}

void LayoutRebuilder::ResetRecord() {
  rebuildCount_ = 0;
  lastRebuilt_.reset();
}

}  // namespace fieldops

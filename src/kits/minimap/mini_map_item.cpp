/*
 * Keeps one program-wide list of woken map markers: waking appends to it, destruction erases from
 * it, and readers get the list itself by reference, so waking or destroying markers changes it
 * under a running loop.
 */
#include "kits/minimap/mini_map_item.h"

#include <algorithm>

#include "engine/objects/game_object.h"

namespace fieldops {

namespace {
std::vector<Ref<MiniMapItem>>& Registry() {
  static std::vector<Ref<MiniMapItem>> items = [] {
    std::vector<Ref<MiniMapItem>> v;
    v.reserve(128);
    return v;
  }();
  return items;
}
}  // namespace

bool MiniMapItem::isVisible() const { return shown && gameObject().activeInHierarchy(); }

const std::vector<Ref<MiniMapItem>>& MiniMapItem::All() { return Registry(); }

void MiniMapItem::Awake() {
  auto& r = Registry();
  std::erase_if(r, [](const Ref<MiniMapItem>& i) { return !i; });
  r.emplace_back(this);
}

void MiniMapItem::OnDestroy() {
  std::erase_if(Registry(), [this](const Ref<MiniMapItem>& i) { return !i || i.get() == this; });
}

}  // namespace fieldops

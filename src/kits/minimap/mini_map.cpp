/*
 * Works out where visible markers lie around the target. Update only marks the list stale; the
 * next read through blips() or FindBlip computes it, and Refresh does so at once.
 */
#include "kits/minimap/mini_map.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/minimap/mini_map_item.h"

namespace fieldops {

void MiniMap::Awake() { blips_.reserve(static_cast<std::size_t>(Mathf::Max(maxBlips, 0))); }

void MiniMap::Update() { stale_ = true; }

void MiniMap::Refresh() { Compute(); }

const std::vector<MiniMap::Blip>& MiniMap::blips() const {
  if (stale_) Compute();
  return blips_;
}

void MiniMap::Compute() const {
  stale_ = false;
  blips_.clear();
  GameObject* centre = target.get();
  if (centre == nullptr) return;
  const Transform& t = centre->transform();
  const Vector3 origin = t.position();
  // Heading only: the map is flat, so pitch and roll of the target do not turn it.
  const float yaw = t.eulerAngles().y;
  // Undoes the target's heading: with the target at yaw 90, a marker 10 units straight ahead gets
  // offset {0, 10}.
  const Quaternion unturn = rotateWithTarget ? Quaternion::Euler(0.0f, -yaw, 0.0f)
                                             : Quaternion::identity();
  const auto cap = static_cast<std::size_t>(Mathf::Max(maxBlips, 0));
  for (const Ref<MiniMapItem>& ref : MiniMapItem::All()) {
    MiniMapItem* item = ref.get();
    if (item == nullptr || !item->isVisible()) continue;
    if (&item->gameObject() == centre) continue;
    // The cut follows the order of MiniMapItem::All(), not distance.
    if (blips_.size() >= cap) break;
    Vector3 d = item->transform().position() - origin;
    // Height is dropped, so distance and range are measured along the ground.
    d.y = 0.0f;
    const Vector3 local = unturn * d;
    Blip b;
    b.item = item;
    b.kind = item->kind;
    b.offset = {local.x, local.z};
    b.distance = d.magnitude();
    b.inRange = b.distance <= range;
    blips_.push_back(b);
  }
}

// The pointer leads into blips_ and holds only until the next recompute.
const MiniMap::Blip* MiniMap::FindBlip(const MiniMapItem& item) const {
  for (const Blip& b : blips()) {
    if (b.item.get() == &item) return &b;
  }
  return nullptr;
}

}  // namespace fieldops

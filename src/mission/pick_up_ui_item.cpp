/*
 * Each activation starts a fresh countdown, and Dismiss, run by that timer or called directly,
 * ends the notice; deactivation for another reason cancels the pending call.
 */
#include "mission/pick_up_ui_item.h"

#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"

namespace fieldops {

void PickUpUIItem::OnEnable() {
  CancelInvoke(kDismissCall);
  Invoke(kDismissCall, [this] { Dismiss(); }, displayTime);
}

void PickUpUIItem::OnDisable() { CancelInvoke(kDismissCall); }

void PickUpUIItem::EnablePickupUI(Sprite* picture, std::string_view text) {
  if (Image* image = pickupImage.get()) image->SetSprite(picture);
  if (Text* label = pickupText.get()) label->SetText(text);
}

void PickUpUIItem::Dismiss() {
  CancelInvoke(kDismissCall);
  // A notice that belongs to no pool is just deactivated below, so it still leaves the screen.
  if (SpawnPool* pool = PoolManager::PoolOf(transform())) {
    pool->Despawn(transform());
    return;
  }
  gameObject().SetActive(false);
}

}  // namespace fieldops

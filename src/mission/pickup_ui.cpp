/*
 * Turns a drop kind and an amount into a notice on screen. EnablePickup takes an instance from the
 * pool, picks the icon by the kind's number and lets NoticeText compose the label. A missing
 * template, pool or instance ends the call with null before anything is written.
 */
#include "mission/pickup_ui.h"

#include <charconv>
#include <cstring>

#include "engine/objects/game_object.h"
#include "kits/pool/pool_manager.h"
#include "kits/pool/spawn_pool.h"
#include "mission/pick_up_ui_item.h"

namespace fieldops {

std::string_view PickupUI::TypeName(EnemyDeathPickupType type) {
  switch (type) {
    case EnemyDeathPickupType::COINS: return "COINS";
    case EnemyDeathPickupType::HEALTH: return "HEALTH";
    case EnemyDeathPickupType::AMMO: return "AMMO";
    case EnemyDeathPickupType::NONE: break;
  }
  return "NONE";
}

std::string_view PickupUI::NoticeText(EnemyDeathPickupType type, int amount,
                                      std::span<char> buffer) {
  const std::string_view name = TypeName(type);
  char* out = buffer.data();
  char* const end = buffer.data() + buffer.size();
  // The copies rely on the 32-byte minimum: the longest text, "HEALTH+2147483647", takes 17 bytes.
  std::memcpy(out, name.data(), name.size());
  out += name.size();
  // Zero and negative amounts both take the other branch, so AMMO with 0 reads "AMMOFULL!".
  if (amount > 0) {
    *out++ = '+';
    out = std::to_chars(out, end, amount).ptr;
  } else {
    constexpr std::string_view full = "FULL!";
    std::memcpy(out, full.data(), full.size());
    out += full.size();
  }
  return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

PickUpUIItem* PickupUI::EnablePickup(EnemyDeathPickupType type, int amount) const {
  const PickUpUIItem* notice = pickupUITemplate.get();
  SpawnPool* pool = PoolManager::Get("PickupsPool");
  if (notice == nullptr || pool == nullptr) return nullptr;
  Transform* shown = pool->Spawn(notice->gameObject(), pickupUIParent.get());
  if (shown == nullptr) return nullptr;
  PickUpUIItem* item = shown->gameObject().GetComponent<PickUpUIItem>();
  if (item == nullptr) return nullptr;
  const auto index = static_cast<std::size_t>(type);
  // A kind beyond the end of the list gets no icon, but its text is still shown.
  Sprite* icon = index < pickUpSprites.size() ? pickUpSprites[index].get() : nullptr;
  // The composed view points into this local array, so it must not be kept after the function
  // returns.
  char text[32];
  item->EnablePickupUI(icon, NoticeText(type, amount, text));
  return item;
}

}  // namespace fieldops

/*
 * Passes the tagged object to the minimap as an object and to the compass as its transform,
 * skipping whichever reference is empty.
 */
#include "util/mini_map_current_car_target.h"

#include "kits/minimap/mini_map.h"
#include "kits/minimap/mini_map_compass.h"

namespace fieldops {

void MiniMapCurrentCarTarget::Start() {
  currentCar = GameObject::FindWithTag("Ship");
  GameObject* car = currentCar.get();
  if (car == nullptr) return;
  if (MiniMap* map = miniMap.get()) map->SetTarget(car);
  if (MiniMapCompass* compass = miniMapCompass.get()) compass->SetTarget(&car->transform());
}

}  // namespace fieldops

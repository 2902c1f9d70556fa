#pragma once
// EnableSpecifiedNumberOfRandomObjects: shows a random selection of authored candidates each time
// its object is shown (props, cover, ambient details). Picks are independent, so one candidate can
// be picked twice and fewer distinct objects may show than picks were made. Objects are only
// ever shown, never hidden again. Nothing happens when more picks are asked for than there are
// candidates, or fewer than one.

#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/object.h"
#include "engine/math/random.h"

namespace fieldops {

class EnableSpecifiedNumberOfRandomObjects : public Component {
 public:
  int totalObjectsToEnable = 4;
  std::vector<Ref<GameObject>> objectsList;
  /// Not authored: the candidates counted at the last activation.
  int totalObjects = 0;

 protected:
  void OnEnable() override {
    totalObjects = static_cast<int>(objectsList.size());
    if (totalObjectsToEnable > totalObjects || totalObjectsToEnable < 1) return;
    for (int pick = 0; pick < totalObjectsToEnable; ++pick) {
      const Ref<GameObject>& chosen = objectsList[static_cast<std::size_t>(Random::Range(0, totalObjects))];
      if (chosen) chosen->SetActive(true);  // an empty or destroyed entry uses up its pick
    }
  }
};

}  // namespace fieldops

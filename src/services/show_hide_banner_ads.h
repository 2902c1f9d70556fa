#pragma once
// ShowHideBannerAds: while its object is showing, the rectangle banner takes the top banner's
// place; when the object goes away the top banner comes back. Attach it to panels that have room
// for the rectangle (end screens, prompts).

#include "engine/objects/component.h"

namespace fieldops {

class ShowHideBannerAds final : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fieldops

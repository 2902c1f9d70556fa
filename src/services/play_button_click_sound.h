#pragma once
// PlayButtonClickSound: the click sound of the button on the same object.

#include "engine/objects/component.h"

namespace fieldops {

class PlayButtonClickSound final : public Component {
 public:
  void PlayButtonClick();

 protected:
  void Start() override;
};

}  // namespace fieldops

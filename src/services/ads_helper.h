#pragma once
// ADSHelper: ad operations for authors to bind to buttons. No game code calls it.

#include "engine/component.h"

namespace fieldops {

class ADSHelper final : public Component {
 public:
  void ShowInterstial(int i);
  /// Shows the rewarded video without testing its availability, then at once asks for the next
  /// one, so a button pressed too early still leaves a video loading.
  void ShowRewarded();
  void ShowBanner();

 protected:
  void Start() override;
};

}  // namespace fieldops

#pragma once
// AdNotices: a line for the player each time an ad plays. Nothing is drawn in a terminal, so a
// full-screen ad or a rewarded video would otherwise pass unseen while the game waits for it.

#include <string>

namespace fieldops {

class AdNotices {
 public:
  /// Lines for the ads that began or ended since the last call (empty when none did).
  std::string Poll();

 private:
  int interstitials_ = 0;
  int videos_ = 0;
  int completed_ = 0;
  int abandoned_ = 0;
  bool known_ = false;
};

}  // namespace fieldops

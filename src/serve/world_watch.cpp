/*
 * Decides when a new world message is due by comparing freshly encoded text with the last one.
 */
#include "serve/world_watch.h"

#include <utility>

namespace fieldops::serve {

bool WorldWatch::Update(bool inMission) {
  if (!inMission) {
    message_.clear();
    age_ = 0;
    return false;
  }
  // With a message held, 29 calls return here and the 30th encodes again.
  if (!message_.empty() && ++age_ < kRecheckSteps) return false;
  age_ = 0;
  std::string world = encode_();
  if (world == message_) return false;
  message_ = std::move(world);
  return true;
}

}  // namespace fieldops::serve

/*
 * Returns a registrar that registers no game: ContentRegistrar itself succeeds, and the
 * std::runtime_error naming the folder is thrown only when the registrar is run.
 */
#include "app/content_registrar.h"

#include <stdexcept>

namespace fieldops {

GameRegistrar ContentRegistrar(std::string assetDir) {
  return [assetDir](Engine&, const HostOptions&, const std::shared_ptr<RewardClock>&) {
    throw std::runtime_error("the game's content is not part of this build (asset folder '" + assetDir + "')");
  };
}

}  // namespace fieldops

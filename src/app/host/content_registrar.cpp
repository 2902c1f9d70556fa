/*
 * Returns a registrar that, when the host runs it, translates the host's options into
 * ContentOptions and registers the game, a non-empty assetDir taking precedence over
 * options.contentDir.
 */
#include "app/host/content_registrar.h"

#include "content/game_content.h"

namespace fieldops {

GameRegistrar ContentRegistrar(std::string assetDir) {
  return [assetDir](Engine& engine, const HostOptions& options, const std::shared_ptr<RewardClock>& rewardClock) {
    ContentOptions content;
    content.dataDir = assetDir.empty() ? options.contentDir : assetDir;
    content.adsPresent = options.ads;
    content.simulatedRewardClock = options.simulatedRewardClock;
    content.rewardClock = rewardClock;
    RegisterGame(engine, content);
  };
}

}  // namespace fieldops

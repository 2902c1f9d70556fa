#pragma once
// The real game for the host: the content's scenes and data assets, set up with the platform
// the command line chose.

#include <string>

#include "app/game_host.h"

namespace fieldops {

/// Registers the authored game on the host's Engine. `assetDir` names the folder of the data
/// assets; empty uses the folder the game was built with.
GameRegistrar ContentRegistrar(std::string assetDir = {});

}  // namespace fieldops

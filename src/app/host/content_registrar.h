#pragma once
// The real game for the host: the content's scenes and data assets, set up with the platform
// the command line chose.

#include <string>

#include "app/host/game_host.h"

namespace fieldops {

/// Registers the authored game on the host's Engine. `assetDir` names a folder of data assets;
/// empty takes the host options' `contentDir`, and when that is empty too the content built into
/// the program.
GameRegistrar ContentRegistrar(std::string assetDir = {});

}  // namespace fieldops

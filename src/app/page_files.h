#pragma once
// The page's files as the server offers them: the page itself (web/) and the libraries it
// loads from web/node_modules. Names are paths relative to web/.

#include <string>

#include "serve/static_files.h"

namespace fieldops {

/// The page's libraries, relative to web/ (what `npm ci` installs).
inline constexpr const char* kPageLibraries[] = {
    "node_modules/three/build/three.module.js",
    "node_modules/three/build/three.core.js",
    "node_modules/chart.js/dist/chart.umd.min.js",
};

/// Every file of the page. `missing` names the libraries that are absent (comma-separated),
/// empty when all are there.
serve::StaticFiles PageFiles(std::string& missing);

}  // namespace fieldops

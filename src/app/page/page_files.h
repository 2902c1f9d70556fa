#pragma once
// The page's files as the server offers them: web/ and the libraries it loads from
// web/node_modules, built into the program. Names are paths relative to web/.

#include <string>

#include "serve/static_files.h"

namespace fieldops {

/// Every file of the page. `missing` names the libraries that were absent when the program was
/// built (comma-separated), empty when all are there.
serve::StaticFiles PageFiles(std::string& missing);

}  // namespace fieldops

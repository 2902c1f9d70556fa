#pragma once
// The data folder's write guard: asked before every write Storage makes into the data folder
// (before the folder is made again when it is missing). An empty answer lets the write go on;
// any other text refuses it, and is the write's error. A program that holds the folder alone
// checks here that it still does: the folder may have been deleted, or taken, under it. Empty
// (the default) allows every write.

#include <functional>
#include <string>

namespace fieldops {

using StorageFolderGuard = std::function<std::string()>;
void SetStorageFolderGuard(StorageFolderGuard guard);

}  // namespace fieldops

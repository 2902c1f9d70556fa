/*
 * Loads the page into memory in two passes that fill one StaticFiles object, keyed by paths
 * relative to the web root. The walk takes each regular file outside the skipped entries, then the
 * listed libraries are added by name from the package folder the walk left out.
 */
#include "app/page_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fieldops {

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Folders of web/ that are not the page: its tests, and the libraries' packages (only the
/// files the page loads are taken from there).
bool Skipped(const fs::path& relative) {
  // Only the first component counts: tests/a.js is skipped, js/tests/a.js is kept.
  const std::string first = relative.begin()->string();
  return first == "node_modules" || first == "tests" || first == "package.json" || first == "package-lock.json";
}

}  // namespace

serve::StaticFiles PageFiles(std::string& missing) {
  serve::StaticFiles files;
  const fs::path root = FIELDOPS_WEB_DIR;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path relative = fs::relative(it->path(), root, error);
    if (error || relative.empty()) break;
    if (Skipped(relative)) {
      // Without this the walk would still go through each entry below the folder, only to skip it.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.AddOwned(relative.generic_string(), Slurp(it->path()));
  }
  missing.clear();
  for (const char* library : kPageLibraries) {
    const fs::path path = root / library;
    if (fs::is_regular_file(path, error)) {
      files.AddOwned(library, Slurp(path));
    } else {
      if (!missing.empty()) missing += ", ";
      missing += library;
    }
  }
  return files;
}

}  // namespace fieldops

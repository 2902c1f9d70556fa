#include "app/page/page_files.h"

#include "embedded/page.h"

namespace fieldops {

serve::StaticFiles PageFiles(std::string& missing) {
  serve::StaticFiles files;
  for (const std::string_view name : embedded::page::Names()) files.Add(name, *embedded::page::Find(name));
  missing.clear();
  for (const std::string_view name : embedded::page::Missing()) {
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  return files;
}

}  // namespace fieldops

/*
 * Gathers two embedded sets, the page and its icons, into one StaticFiles and joins what either
 * set lacks into one list.
 */
#include "app/page/page_files.h"

#include "embedded/page.h"
#include "embedded/page_icons.h"

namespace fieldops {

serve::StaticFiles PageFiles(std::string& missing) {
  serve::StaticFiles files;
  for (const std::string_view name : embedded::page::Names()) files.Add(name, *embedded::page::Find(name));
  for (const std::string_view name : embedded::page_icons::Names()) files.Add(name, *embedded::page_icons::Find(name));
  // Cleared first because note puts a comma before a name whenever the string already holds
  // something.
  missing.clear();
  const auto note = [&missing](std::string_view name) {
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  for (const std::string_view name : embedded::page::Missing()) note(name);
  for (const std::string_view name : embedded::page_icons::Missing()) note(name);
  return files;
}

}  // namespace fieldops

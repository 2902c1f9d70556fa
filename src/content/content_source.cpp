/*
 * Fetches a data file by name and parses it as JSON, from a folder on disk or from bytes embedded
 * in the program.
 */
#include "content/content_source.h"

#include <string>

#include "content/content_data.h"
#include "content/content_error.h"
#include "embedded/content.h"

namespace fieldops {

JsonDocument ContentSource::Read(std::string_view fileName) const {
  if (!builtIn()) return ReadJsonFile(folder_, fileName);
  const std::optional<std::string_view> bytes = embedded::content::Find(fileName);
  // The field argument is empty because the whole file is at fault.
  if (!bytes) throw ContentError(fileName, "", "is not among the data files built into the program");
  return ParseJsonText(*bytes, fileName);
}

ContentData LoadContent(const std::filesystem::path& directory) {
  return LoadContent(ContentSource::Folder(directory));
}

}  // namespace fieldops

#pragma once
// StaticFiles: the page's files, held in memory and looked up by exact name. A request's path
// never reaches the file system, so no spelling of "..", however encoded, can leave the set:
// a name that is not in the table is simply not found.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fieldops::serve {

struct StaticFile {
  std::string_view body;
  std::string_view contentType;
  /// The file's strong entity tag (EntityTagOf its bytes), quoted.
  std::string_view entityTag;
};

class StaticFiles {
 public:
  /// Adds (or replaces) the file served at "/" + `name` ('/'-separated, no leading slash). The
  /// bytes are not copied: they must outlive the table (embedded data does). Their entity tag is
  /// worked out here, once.
  void Add(std::string_view name, std::string_view bytes);
  /// Adds a file whose bytes the table keeps.
  void AddOwned(std::string_view name, std::string bytes);

  /// The file a request target names ("/", "/index.html", "/js/app.js?v=1"), or nothing. The
  /// path is percent-decoded first; malformed escapes, a NUL and paths not starting with '/'
  /// find nothing. "/" and a path ending in '/' mean the folder's index.html.
  std::optional<StaticFile> Find(std::string_view target) const;

  bool empty() const { return files_.empty(); }
  std::size_t size() const { return files_.size(); }

  /// The content type of a file name, from its extension (application/octet-stream when unknown).
  static std::string_view ContentTypeOf(std::string_view name);
  /// Percent-decodes `path`; nothing for a malformed escape or a decoded NUL.
  static std::optional<std::string> DecodePath(std::string_view path);

 private:
  struct Entry {
    std::string_view bytes;
    std::string entityTag;
  };
  void Put(std::string_view name, std::string_view bytes);

  std::map<std::string, Entry, std::less<>> files_;
  std::map<std::string, std::string, std::less<>> owned_;
};

}  // namespace fieldops::serve

#pragma once
// Where the data assets' bytes come from: the files built into the program (the default, so an
// installed or moved program needs nothing beside it), or a folder of changed copies a designer
// is trying out without rebuilding.

#include <filesystem>
#include <string_view>

#include "content/json_field.h"

namespace fieldops {

class ContentSource {
 public:
  /// The data assets compiled into the program from src/content/data.
  static ContentSource BuiltIn() { return ContentSource({}); }
  /// The JSON files of `folder`; an empty path is the built-in content.
  static ContentSource Folder(std::filesystem::path folder) { return ContentSource(std::move(folder)); }

  /// Reads and parses one data file: ContentError naming it when it is missing, unreadable,
  /// too large or not JSON.
  JsonDocument Read(std::string_view fileName) const;

  bool builtIn() const { return folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  explicit ContentSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path folder_;
};

}  // namespace fieldops

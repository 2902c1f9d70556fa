#pragma once
// Helpers for the content tests: the shipped data folder, and a scratch copy of it that a test
// may break one field at a time.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fieldops::testing {

inline std::filesystem::path ShippedDataDir() {
  return std::filesystem::path(FIELDOPS_SOURCE_DIR) / "src" / "content" / "data";
}

/// A fresh folder under the temporary directory, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view tag) {
    path_ = std::filesystem::temp_directory_path() /
            ("fieldops_content_" + std::string(tag) + "_" + std::to_string(::getpid()) + "_" +
             std::to_string(++serial_));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  static inline int serial_ = 0;
};

/// A copy of the shipped data folder.
class DataCopy : public ScratchFolder {
 public:
  DataCopy() : ScratchFolder("data") {
    for (const auto& entry : std::filesystem::directory_iterator(ShippedDataDir())) {
      std::filesystem::copy_file(entry.path(), path() / entry.path().filename());
    }
  }
  /// Rewrites `file` after `edit` changed its JSON.
  void Edit(std::string_view file, const std::function<void(nlohmann::json&)>& edit) const {
    const std::filesystem::path p = path() / std::string(file);
    nlohmann::json j;
    {
      std::ifstream in(p);
      j = nlohmann::json::parse(in);
    }
    edit(j);
    Write(file, j.dump(2));
  }
  void Write(std::string_view file, std::string_view text) const {
    std::ofstream out(path() / std::string(file), std::ios::binary | std::ios::trunc);
    out << text;
  }
};

}  // namespace fieldops::testing

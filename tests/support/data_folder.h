#pragma once
// DataFolder: a fresh, empty persistent data folder for one test. It becomes the engine's data
// folder, so no test reads or writes the user's real saves or preferences, and it is removed with
// everything in it afterwards, together with any storage fault or kill-point hook the test set.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/storage/storage.h"

namespace fieldops::testing {

class DataFolder {
 public:
  DataFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("fieldops-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    Storage::SetPersistentDataPath(path_.string());
  }
  ~DataFolder() {
    Storage::SetFaultHook({});
    Storage::SetKillPointHook({});
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool Has(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  /// The whole content of a file of the folder (empty when it does not exist).
  std::string ReadText(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::uint8_t> ReadBytes(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteText(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << content;
  }
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  /// Copies a save file written by the reference writer into the folder (writable).
  void CopyFixture(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(FIELDOPS_SHARED_DIR) / "fixtures" / "save-files" / name,
                               path_ / name, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path_ / name,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  /// Names of the folder's entries that start with `prefix`, sorted.
  std::vector<std::string> Entries(const std::string& prefix = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace fieldops::testing

#pragma once
// What the proof tests share: a scratch folder per test, the built programs run as a player or
// an integrator runs them (arguments, environment, optionally as the unprivileged "nobody"
// user), the crash driver's report, and the save files read back through the codec.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include <nlohmann/json.hpp>

#include "core/codec/save_record_codec.h"

extern char** environ;

namespace fieldops::proof {

namespace fs = std::filesystem;

inline constexpr std::string_view kProfileFile = "GlobalDataFile.file";
inline constexpr std::string_view kLevelFile = "LevelDetailsFile.file";
inline constexpr std::string_view kWeaponFile = "WeaponDetailsFile.file";
inline constexpr std::string_view kJournalFile = "SaveJournal.file";
inline constexpr std::string_view kPreferenceFile = "prefs.txt";
inline const std::vector<std::string> kSaveFiles = {std::string(kLevelFile), std::string(kProfileFile),
                                                    std::string(kWeaponFile)};
/// The save's set, committed together: the three save files and the preferences.
inline const std::vector<std::string> kSaveSet = {std::string(kLevelFile), std::string(kProfileFile),
                                                  std::string(kWeaponFile), std::string(kPreferenceFile)};

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::optional<std::string> ReadIfPresent(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return ReadText(path);
}

/// What a file holds, cheaply: its bytes, or only its size for a file too large to compare
/// byte by byte (the sparse files of the size-limit cases). Nothing for no regular file.
inline std::optional<std::string> Fingerprint(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (size > 1024u * 1024u) return "size " + std::to_string(size);
  return ReadText(path);
}

inline void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

/// A scratch folder of its own, removed afterwards; readable by every user, so that a program
/// run as "nobody" can reach what the test puts in it.
class Scratch {
 public:
  explicit Scratch(std::string_view tag) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "fieldops-proof-" + std::to_string(::getpid()) + "-" + std::string(tag);
    if (test != nullptr) name += std::string("-") + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

using testing::ProcessResult;
using testing::RunOptions;
using testing::RunProgram;
using testing::SetprivPath;

/// Why the tests cannot run `program` as "nobody" here (no setpriv; the build lies where nobody
/// may not reach it), or nothing when they can. `probe` are arguments the program refuses with
/// exit status `refusal`, naming `probeWord` on standard error.
inline std::optional<std::string> CannotRunAsNobody(const fs::path& scratch, const std::string& program,
                                                    const std::vector<std::string>& probe, int refusal,
                                                    std::string_view probeWord) {
  if (!SetprivPath()) return "setpriv is not installed";
  RunOptions options;
  options.asNobody = true;
  const ProcessResult result = RunProgram(scratch, program, probe, options);
  if (result.exitCode != refusal || result.err.find(probeWord) == std::string::npos) {
    return "the user nobody cannot run " + program + " (" + result.err.substr(0, 200) + ")";
  }
  return std::nullopt;
}

/// Every message of a save file's bytes; throws CodecError when one does not decode or bytes
/// are left over.
inline std::vector<SaveRoot> DecodeAll(std::string_view bytes) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::vector<SaveRoot> roots;
  std::size_t position = 0;
  do {
    roots.push_back(SaveRecordCodec::DeserializeAny(data, position));
  } while (position < data.size());
  return roots;
}

/// The coins a profile file holds (its second message).
inline int CoinsOf(std::string_view profileBytes) {
  const std::vector<SaveRoot> roots = DecodeAll(profileBytes);
  return std::get<std::int32_t>(roots.at(1));
}

/// What the crash driver witnessed of a run: the set before and after the commit in progress
/// (or the last one), and the set its start loaded, each as the four files' bytes.
struct Witnesses {
  std::vector<std::optional<std::string>> old;
  std::vector<std::optional<std::string>> now;
  std::vector<std::optional<std::string>> loaded;

  static Witnesses Read(const fs::path& folder) {
    Witnesses w;
    for (const std::string& name : kSaveSet) {
      w.old.push_back(ReadIfPresent(folder / "old" / name));
      w.now.push_back(ReadIfPresent(folder / "new" / name));
      w.loaded.push_back(ReadIfPresent(folder / "loaded" / name));
    }
    return w;
  }
};

/// Which whole set a start loaded: "before" or "after" the interrupted save, else "mixed".
inline std::string LoadedSet(const Witnesses& start, const Witnesses& killed) {
  if (start.loaded == killed.old) return "before";
  if (start.loaded == killed.now) return "after";
  return "mixed";
}

inline std::string Short(const std::optional<std::string>& bytes) {
  return bytes ? std::to_string(bytes->size()) + " bytes" : std::string("no file");
}

/// The crash driver's report: one JSON object a line, in the order things happened.
inline std::vector<nlohmann::json> ReadReport(const fs::path& path) {
  std::vector<nlohmann::json> events;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    events.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return events;
}

/// The first event of that name, or a null value.
inline nlohmann::json FindEvent(const std::vector<nlohmann::json>& events, std::string_view name) {
  for (const nlohmann::json& e : events) {
    if (e.is_object() && e.value("event", "") == name) return e;
  }
  return nullptr;
}

/// Every event of that name.
inline std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& events, std::string_view name) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& e : events) {
    if (e.is_object() && e.value("event", "") == name) found.push_back(e);
  }
  return found;
}

/// The names of a folder's entries that start with `prefix`.
inline std::vector<std::string> EntriesStartingWith(const fs::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace fieldops::proof

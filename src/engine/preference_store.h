#pragma once
// PreferenceStore: integer values by key, kept in "prefs.txt" in the persistent data folder.
//
// The store is read from its folder on first use and written whole (atomically) by Save, when the
// application goes to the background and when it quits; other writes live in memory until then,
// as they do on a phone. Each Engine starts from what is on disk, so a test that restarts the
// engine sees exactly what a restarted game would.
//
// A file that cannot be parsed is renamed aside (and logged) and the store starts empty, so one
// bad byte never keeps the game from starting and nothing is silently overwritten.

#include <cstdint>
#include <string>
#include <string_view>

namespace fieldops {

class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.txt";

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Writes the store to its file. Errors are logged, not thrown: losing a preference write must
  /// not end the frame. Returns false when the write failed.
  static bool Save();

  /// Forgets the in-memory values without saving; the next use reads the file again. Called when
  /// an engine ends, so the next engine starts like a new process.
  static void Unload();
  /// Number of keys held; for tests.
  static int Count();
};

}  // namespace fieldops

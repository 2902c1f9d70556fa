#pragma once
// PreferenceStore: integer values by key, kept in "prefs.txt" in the persistent data folder.
//
// The store is read from its folder on first use and written whole (atomically) by Save, when the
// application goes to the background and when it quits; other writes live in memory until then,
// as they do on a phone. Each Engine starts from what is on disk, so a test that restarts the
// engine sees exactly what a restarted game would.
//
// A file that cannot be parsed, cannot be read or is larger than the store reads is renamed
// aside ("prefs.txt.corrupt-<ms>", logged) and the store starts empty, so one bad byte never
// keeps the game from starting and nothing is silently overwritten. Should the rename fail, the
// store does not write over that file in this run.
//
// The preferences belong to the saved game (the daily reward's claims live here, the reward in
// the profile): a game that saves its files as one set installs a committer, and Save then
// commits the whole set, preferences included, instead of writing this file alone.

#include <cstdint>
#include <functional>
#include <span>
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
  /// Writes this file alone, atomically, whatever committer is installed (the reset, which
  /// deletes the save files after it). False, logged, when the write failed.
  static bool WriteFile();

  /// Replaces what Save does: commits the whole saved game, preferences included; returns
  /// whether it was written. Save calls it only when a value changed since the last commit
  /// (MarkCommitted). Empty (the default) writes the file alone.
  using Committer = std::function<bool()>;
  static void SetCommitter(Committer committer);
  /// The values as they stand are on disk: called by the committer after a commit.
  static void MarkCommitted();

  /// The file's bytes for what the store holds now.
  static std::string Serialize();
  /// Whether `bytes` are a preference file this store reads; `error` says why not.
  static bool Check(std::span<const std::uint8_t> bytes, std::string& error);
  /// False once a damaged file could not be set aside: writing would destroy it.
  static bool CanSave();
  /// The most bytes of a preference file the store reads.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  /// Forgets the in-memory values without saving; the next use reads the file again. Called when
  /// an engine ends, so the next engine starts like a new process.
  static void Unload();
  /// Number of keys held; for tests.
  static int Count();
};

}  // namespace fieldops

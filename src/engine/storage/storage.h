#pragma once
// Storage: the persistent data folder and the one way the game writes a file.
//
// Every save goes through WriteFileAtomic: the bytes go to a temporary file in the same folder,
// are flushed to the device, and the temporary file is renamed over the old one. A failure at
// any step leaves the old file whole, so a crash or a full disk never costs the player the save
// they already had. The temporary file gets a name of its own ("<name>.tmp-" and six hex digits), created
// exclusively and never through a symbolic link, so a link planted in the folder cannot turn a
// save into a write elsewhere; RemoveLeftoverTemporaries clears what a crash left of them.
//
// A pending set is a save that a journal holds but that could not yet be put in place (a full
// disk at the start): ReadFile answers with the pending bytes for those files, so every store
// loads the journal's whole set instead of the files as they stand.
//
// Two seams exist for tests: a fault hook that makes a chosen step fail as the device would, and
// kill points, named places inside a save where a crash-safety test may end the process.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fieldops {

/// A file or folder operation failed; the message names the path and the cause.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The steps of an atomic write, in order.
enum class WriteStep { CreateTemp, WriteTemp, Flush, Rename };

class Storage {
 public:
  /// The folder that holds the save files and the preference file. Until a path is set it is the
  /// user's data directory ($XDG_DATA_HOME/fieldops, else ~/.local/share/fieldops).
  static const std::string& persistentDataPath();
  /// The user's data directory: $XDG_DATA_HOME/fieldops, else ~/.local/share/fieldops. A
  /// variable that is not an absolute path is ignored, as the XDG rules say; empty when neither
  /// gives one.
  static std::optional<std::filesystem::path> UserDataFolder();
  /// Changes the folder. The preference store follows: it reads the new folder's file on next use.
  static void SetPersistentDataPath(std::string path);
  /// Creates the data folder when it is missing. Throws StorageError naming the path when it
  /// cannot be created or is not a folder.
  static void EnsureDataFolder();
  /// The path of a file in the data folder.
  static std::filesystem::path PathOf(std::string_view fileName);

  /// Writes `bytes` to `path` atomically (see above), creating the data folder when the file
  /// lies in it. Throws StorageError naming the path and the failing step.
  static void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  static void WriteFileAtomic(const std::filesystem::path& path, std::string_view text);
  /// WriteFileAtomic without the flushes: for a file whose new bytes a flushed journal already
  /// holds, so that a crash before they reach the device costs nothing the journal cannot give
  /// back. The file is remembered until SettleUnflushed puts it on the device.
  static void WriteFileUnflushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  /// Flushes every file written unflushed since the last settle, and their folder, with one flush
  /// of their file system. False when it failed: the journal that holds them must then stay.
  static bool SettleUnflushed();
  /// Off: nothing is flushed at all, not even by WriteFileAtomic (a folder thrown away after the
  /// run, as a sweep's copies are). On by default.
  static void SetFlushing(bool on);

  /// Reads a whole file of at most `maxBytes`, or the pending set's bytes for it. Empty when the
  /// file does not exist; throws StorageError when it cannot be read, is not a regular file (a
  /// pipe is refused without waiting for a writer), or is larger than the limit.
  static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                            std::size_t maxBytes);

  /// Renames a file aside to "<name>.corrupt-<stamp>" so that a later save cannot overwrite what
  /// may still be recovered. Returns the new path; throws StorageError when the rename fails.
  static std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view reason);

  /// Deletes a file; a missing file is not an error. Throws StorageError on other failures.
  static void DeleteFile(const std::filesystem::path& path);

  /// Removes the temporary files a crash left in the data folder: regular files named as
  /// WriteFileAtomic names them (a link of that name is left alone). Returns how many; logs
  /// nothing, throws nothing. Only for a process that holds the folder alone.
  static int RemoveLeftoverTemporaries();
  /// Whether `name` is the name of one of WriteFileAtomic's temporary files.
  static bool IsTemporaryName(std::string_view name);

  /// The pending set (see above): full paths and their bytes. Set by the journal's recovery,
  /// cleared once the set is in place.
  static void SetPendingSet(std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> files);
  static void ClearPendingSet();
  static bool HasPendingSet();

  /// Atomic writes that failed since the program started, and the message of the first one: a
  /// host that ends a run reports lost saves instead of claiming success. A save refused
  /// before any write (NoteFailedSave) counts too.
  static std::uint64_t failedWriteCount();
  static const std::string& firstWriteError();
  static const std::string& lastWriteError();
  static void NoteFailedSave(std::string message);
  /// A whole save reached the device (called by the save's commit). lastSaveFailed tells
  /// whether the latest save of the run failed: a claim of "saved" is made only when it did not.
  static void NoteSaveCompleted();
  static bool lastSaveFailed();
  /// Whole saves completed since the program started: a host that keeps the data folder
  /// somewhere else too (the browser's storage) copies the set after each one.
  static std::uint64_t completedSaveCount();

  // --- Test seams ---

  /// Called before each step of every atomic write; returning true makes that step fail as an
  /// I/O error would. Empty (the default) fails nothing.
  using FaultHook = std::function<bool(WriteStep step, const std::filesystem::path& target)>;
  static void SetFaultHook(FaultHook hook);
  /// The error an injected fault reports at every step (ENOSPC: a full disk); 0 (the default)
  /// gives each step its usual one.
  static void SetFaultErrno(int error);

  /// Called at every named kill point with its name and the file concerned (may be empty).
  /// Points inside an atomic write: "after-temp-write", "after-flush", "after-rename". Callers
  /// add their own with KillPoint ("between-files", "inside-preference-write").
  using KillPointHook = std::function<void(std::string_view point, const std::filesystem::path& file)>;
  static void SetKillPointHook(KillPointHook hook);
  static void KillPoint(std::string_view point, const std::filesystem::path& file = {});
};

}  // namespace fieldops

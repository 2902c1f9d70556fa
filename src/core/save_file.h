#pragma once
// SaveFile: one save file of the persistent data folder, as the stores use it.
//
// - Reading is bounded: a file larger than kMaxBytes cannot be one of ours.
// - A file that exists but cannot be read or decoded is renamed aside ("<name>.corrupt-<time>",
//   by Storage::SetAside) and the fault is written to the debug log, before anything can
//   overwrite it, so the player's progress can still be recovered by hand. Should that rename
//   fail too, the store stops saving over the file for the rest of the run.
// - Writing is atomic (Storage::WriteFileAtomic): a failed save leaves the old file whole.
//
// Several files saved together form one commit (CommitAll), so that a process killed between
// two of them cannot leave, say, the coins spent on an unlock in the profile file while the
// weapon file still has the weapon locked. The commit first writes a journal, "SaveJournal.file",
// holding every file's new bytes (atomically, and flushed: it is whole or absent, and the
// previous journal until it is in place), then writes the files one after another without
// flushing them, puts them all on the device with one flush of their file system, and only then
// deletes the journal: three flushes a commit, whatever the number of files. RecoverInterruptedCommit, run before the files are read, writes the files again from
// a journal that is still there. A start after a kill or a power cut at any point of a commit
// therefore finds either the whole previous save or the whole new one.
//
// The journal is the truth until it has been applied. When it cannot be (the disk is still full
// at the start) it stays, and its whole set is handed to the stores instead of the files as they
// stand (Storage's pending set), so the game plays on with the set the journal holds and never
// saves a mix. A journal is only ever written from a whole set: a commit with one file that
// cannot be encoded or saved is refused whole. Before a journal entry replaces a file it must
// decode as that file's kind; a journal with one that does not is set aside, never applied.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug.h"

namespace fieldops {

class SaveFile {
 public:
  /// Files beyond this size are not save files of this game (a full catalogue is a few KiB).
  static constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;
  static constexpr std::string_view kJournalName = "SaveJournal.file";

  enum class LoadResult {
    Missing,  // no file: the normal first start
    Loaded,   // read and decoded
    Failed,   // unreadable or not decodable: logged and set aside
  };

  explicit SaveFile(std::string_view fileName) : fileName_(fileName) {}

  const std::string& fileName() const { return fileName_; }
  /// The file's place in the engine's persistent data folder.
  std::filesystem::path path() const;

  /// Reads the whole file and hands its bytes to `decode`, which throws (CodecError or another
  /// std::exception) when they are not a valid save. See the class comment for what a failure
  /// does.
  LoadResult Load(const std::function<void(std::span<const std::uint8_t>)>& decode);

  /// Writes `bytes` as the whole file, atomically. On failure logs an error naming the file and
  /// returns false; the old file is then unchanged.
  bool Save(std::span<const std::uint8_t> bytes);

  /// False once a damaged file could not be set aside: saving would destroy it.
  bool canSave() const { return canSave_; }

  /// Deletes the file when it exists (a missing file is not an error); false, logged, on failure.
  /// Afterwards saving is allowed again: there is no damaged file left to protect.
  bool Delete();

  struct Entry {
    SaveFile* file;
    std::span<const std::uint8_t> bytes;
  };
  /// Writes every entry, in order, as one commit (see the class comment). An entry whose file
  /// cannot save is left out with an error in the log. Returns true when every written file is
  /// in place. On a failure before the journal is in place the old files are all unchanged; on
  /// a later one the next start completes the commit.
  static bool CommitAll(std::span<const Entry> entries);
  /// Puts the files of the commits so far on the device and deletes their journal (at the end
  /// of a run). False, the journal kept, when the files could not be flushed or the journal
  /// holds a set the files do not.
  static bool SettleCommits();
  /// Completes a commit that was cut short; see the class comment. `fileNames` are the files a
  /// journal may name: anything else in it is refused. Returns false, with an error in the log,
  /// when a step failed; the journal then stays for the next start.
  /// A file a journal may name, and the check its bytes must pass (decoding as the file's kind)
  /// before they replace it; `error` says why they do not.
  struct JournalFile {
    std::string_view name;
    std::function<bool(std::span<const std::uint8_t> bytes, std::string& error)> check;
  };
  static bool RecoverInterruptedCommit(std::span<const JournalFile> files);
  /// Deletes a journal left by an interrupted commit: for the reset, so that no half commit can
  /// bring deleted progress back.
  static void DeleteJournal();

  /// The journal's bytes for the given entries, and their reading back (empty on any fault, so
  /// a hostile journal is refused whole). Exposed for tests.
  static std::vector<std::uint8_t> EncodeJournal(std::span<const Entry> entries);
  struct JournalEntry {
    std::string fileName;
    std::vector<std::uint8_t> bytes;
  };
  static std::vector<JournalEntry> DecodeJournal(std::span<const std::uint8_t> journal,
                                                 std::span<const std::string_view> fileNames,
                                                 std::string& error);

 private:
  void SetAside(std::string_view why);

  std::string fileName_;
  bool canSave_ = true;
};

/// A store's save, encoded in memory before any byte reaches storage. Empty when the store cannot
/// be encoded; the fault is logged and the store's previous file is kept.
template <class Store>
std::optional<std::vector<std::uint8_t>> EncodeStore(const Store& store) {
  std::vector<std::uint8_t> bytes;
  try {
    store.SerializeSave(bytes);
  } catch (const std::exception& e) {
    Debug::LogError(std::string(Store::kFileName) + ": not saved: " + e.what());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace fieldops
